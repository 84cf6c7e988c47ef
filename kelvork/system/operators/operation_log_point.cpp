/*
 * The operation log is a single function-local writer shared by every caller.
 * setOperationLogWriter swaps it in, and writeOperationLog calls it only while it is non-empty.
 */
#include "operation_log_point.h"

#include <utility>

namespace kelvork::operators {

namespace {
OperationLogWriter& installed()
{
    static OperationLogWriter writer;
    return writer;
}
} // namespace

OperationLogWriter setOperationLogWriter(OperationLogWriter writer)
{
    // std::exchange stores the new writer and hands back the old one, so a caller can put it back
    // later.
    return std::exchange(installed(), std::move(writer));
}

void writeOperationLog(const QString& text)
{
    if (installed())
        installed()(text);
}

} // namespace kelvork::operators
