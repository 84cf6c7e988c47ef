/*
 * Sends one setting request and returns 1 only when the reply is exactly "(sno,word,ok)" plus CR
 * LF; a failed exchange or any other reply gives 0.
 */
#include "protocol/commands.h"

#include "protocol/reply_tests.h"

namespace termlink {

std::int32_t settingCommand(std::int32_t serial, const std::string& request, const char* word,
                            int timeoutMs) {
  ReplyArea reply(kCommandReplyArea);
  if (!exchange(serial, request, reply, timeoutMs)) return 0;
  return replyIsExactly(reply.text(), formatText("(%u,%s,ok)\r\n", sno(serial), word)) ? 1 : 0;
}

}  // namespace termlink
