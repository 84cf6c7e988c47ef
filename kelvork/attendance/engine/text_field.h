#pragma once
// The text values of the calculation's rows. A run fills hundreds of thousands of rows whose texts
// mostly repeat (an employee's name in every punch row, a period's clock texts for every employee
// on that shift), so a text is one word: up to 7 bytes live inside it, a longer text lives in a
// heap block that its copies share. A text never changes in place; giving it a new value gives it
// a new block. Copies of one text must not be made or dropped from several threads at once.

#include <bit>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kelvork::engine {

// `text` cut to at most `maxChars` characters (UTF-8 code points; a broken sequence counts each
// byte as one character, so the result never ends inside a sequence it kept).
std::string FitText(std::string_view text, std::size_t maxChars);

// A text of any length, stored in one word and shared by its copies.
class CompactText {
public:
    CompactText() noexcept = default;
    CompactText(std::string_view value) { Assign(value); }              // NOLINT: implicit on purpose
    CompactText(const std::string& value) { Assign(value); }            // NOLINT
    CompactText(const char* value) { Assign(std::string_view(value)); } // NOLINT
    CompactText(const CompactText& other) noexcept
        : word_(other.word_)
    {
        Retain();
    }
    CompactText(CompactText&& other) noexcept
        : word_(other.word_)
    {
        other.word_ = kEmpty;
    }
    CompactText& operator=(const CompactText& other) noexcept
    {
        other.Retain(); // first, so that assigning a text to itself keeps its block
        Release();
        word_ = other.word_;
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept
    {
        if (this != &other) {
            Release();
            word_ = other.word_;
            other.word_ = kEmpty;
        }
        return *this;
    }
    ~CompactText() { Release(); }

    // `value` may point into this text itself.
    void Assign(std::string_view value)
    {
        if (value.size() <= kInline) {
            std::uint64_t word = (value.size() << 1) | 1;
            if (!value.empty())
                std::memcpy(reinterpret_cast<char*>(&word) + 1, value.data(), value.size());
            Release();
            word_ = word;
            return;
        }
        AssignBlock(value);
    }

    // The text; valid while this text holds it (a copy made meanwhile keeps a long text alive).
    std::string_view view() const noexcept
    {
        if (word_ & 1)
            return {reinterpret_cast<const char*>(&word_) + 1, static_cast<std::size_t>((word_ & 0xFF) >> 1)};
        const Block* block = reinterpret_cast<const Block*>(word_);
        return {reinterpret_cast<const char*>(block + 1), block->size};
    }
    operator std::string_view() const noexcept { return view(); } // NOLINT
    std::string str() const { return std::string(view()); }
    bool empty() const noexcept { return word_ == kEmpty; } // a block never holds an empty text
    void clear() noexcept
    {
        Release();
        word_ = kEmpty;
    }
    // True when both hold the same block or the same short text (then they are equal).
    bool SameAs(const CompactText& other) const noexcept { return word_ == other.word_; }

private:
    static_assert(std::endian::native == std::endian::little,
                  "the short form keeps its size in the low byte");
    static_assert(sizeof(void*) <= sizeof(std::uint64_t));

    // The word holds either (size << 1 | 1) in its low byte and the bytes after it, or the address
    // of a block (even, as every allocation is).
    struct Block {
        std::uint32_t refs;
        std::uint32_t size; // the bytes follow the block
    };
    static constexpr std::size_t kInline = 7;
    static constexpr std::uint64_t kEmpty = 1;

    void Retain() const noexcept
    {
        if (!(word_ & 1))
            ++reinterpret_cast<Block*>(word_)->refs;
    }
    void Release() noexcept
    {
        if (!(word_ & 1))
            ReleaseBlock();
    }
    void ReleaseBlock() noexcept;
    void AssignBlock(std::string_view value);

    std::uint64_t word_ = kEmpty;
};

// A text field of at most N characters: every value it is given is cut to N characters.
template <std::size_t N>
class Text {
public:
    static constexpr std::size_t kWidth = N;

    Text() = default;
    Text(std::string_view value) { *this = value; }                     // NOLINT: implicit on purpose
    Text(const std::string& value) { *this = std::string_view(value); } // NOLINT
    Text(const char* value) { *this = std::string_view(value); }        // NOLINT
    template <std::size_t M>
    Text(const Text<M>& other)
    {
        *this = other;
    } // NOLINT

    Text& operator=(std::string_view value)
    {
        if (value.size() <= N) {
            store_.Assign(value); // at most N bytes, so at most N characters
        } else {
            store_.Assign(FitText(value, N));
        }
        return *this;
    }
    Text& operator=(const std::string& value) { return *this = std::string_view(value); }
    Text& operator=(const char* value) { return *this = std::string_view(value); }
    // A text that fits is shared, not copied.
    Text& operator=(const CompactText& value)
    {
        if (value.view().size() <= N) {
            store_ = value;
        } else {
            store_.Assign(FitText(value.view(), N));
        }
        return *this;
    }
    template <std::size_t M>
    Text& operator=(const Text<M>& other)
    {
        if constexpr (M <= N) {
            store_ = other.store_;
            return *this;
        } else {
            return *this = other.store_;
        }
    }

    std::string str() const { return store_.str(); }
    std::string_view view() const { return store_.view(); }
    operator std::string_view() const { return store_.view(); } // NOLINT
    const CompactText& stored() const { return store_; }
    bool empty() const { return store_.empty(); }
    void clear() { store_.clear(); }

private:
    template <std::size_t>
    friend class Text;
    CompactText store_;
};

// Texts compare as text (byte order of UTF-8, which is the order of the date and clock texts).
// The comparisons of two texts take exactly CompactText, so that a text compared with a literal
// is compared as a string_view rather than made a CompactText first.
template <typename T>
requires std::same_as<T, CompactText>
bool operator==(const T& a, const T& b) { return a.SameAs(b) || a.view() == b.view(); }
template <typename T>
requires std::same_as<T, CompactText> std::strong_ordering operator<=>(const T& a, const T& b)
{
    if (a.SameAs(b))
        return std::strong_ordering::equal;
    return a.view().compare(b.view()) <=> 0;
}
inline bool operator==(const CompactText& a, std::string_view b) { return a.view() == b; }
inline std::strong_ordering operator<=>(const CompactText& a, std::string_view b)
{
    return a.view().compare(b) <=> 0;
}
template <std::size_t N, std::size_t M>
bool operator==(const Text<N>& a, const Text<M>& b)
{
    return a.stored() == b.stored();
}
template <std::size_t N, std::size_t M>
std::strong_ordering operator<=>(const Text<N>& a, const Text<M>& b)
{
    if (a.stored().SameAs(b.stored()))
        return std::strong_ordering::equal;
    return a.view().compare(b.view()) <=> 0;
}
template <std::size_t N>
bool operator==(const Text<N>& a, std::string_view b)
{
    return a.view() == b;
}
template <std::size_t N>
std::strong_ordering operator<=>(const Text<N>& a, std::string_view b)
{
    return a.view().compare(b) <=> 0;
}

} // namespace kelvork::engine
