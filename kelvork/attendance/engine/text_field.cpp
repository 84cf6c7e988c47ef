#include "text_field.h"

#include <new>

namespace kelvork::engine {

std::string FitText(std::string_view text, std::size_t maxChars)
{
    if (text.size() <= maxChars)
        return std::string(text);
    std::size_t pos = 0;
    std::size_t chars = 0;
    while (pos < text.size() && chars < maxChars) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        std::size_t len = 1;
        if (lead >= 0xF0 && lead < 0xF8)
            len = 4;
        else if (lead >= 0xE0)
            len = lead < 0xF0 ? 3 : 1;
        else if (lead >= 0xC0)
            len = 2;
        // A sequence that is cut short or malformed counts byte by byte.
        if (len > 1) {
            if (pos + len > text.size())
                len = 1;
            for (std::size_t i = 1; i < len; ++i) {
                if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) {
                    len = 1;
                    break;
                }
            }
        }
        pos += len;
        ++chars;
    }
    return std::string(text.substr(0, pos));
}

void CompactText::ReleaseBlock() noexcept
{
    Block* block = reinterpret_cast<Block*>(word_);
    if (--block->refs == 0)
        ::operator delete(block);
}

void CompactText::AssignBlock(std::string_view value)
{
    // The new block is filled before the old one is let go: `value` may lie in the old one.
    void* memory = ::operator new(sizeof(Block) + value.size());
    Block* block = static_cast<Block*>(memory);
    block->refs = 1;
    block->size = static_cast<std::uint32_t>(value.size());
    std::memcpy(block + 1, value.data(), value.size());
    Release();
    word_ = reinterpret_cast<std::uint64_t>(block);
}

} // namespace kelvork::engine
