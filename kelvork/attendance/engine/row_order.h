#pragma once
// Putting the rows of a table in a given order in place, each row moved about once: a table of a
// large run fills hundreds of megabytes, and a second copy of it would cost more than the moves.

#include <cstddef>
#include <utility>
#include <vector>

namespace kelvork::engine {

// Puts rows[order[i]] at position i for every i (`order` lists every position once); `order` is
// used up.
template <typename Row>
void ApplyOrder(std::vector<Row>& rows, std::vector<std::size_t>& order)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == i)
            continue;
        Row held = std::move(rows[i]);
        std::size_t j = i;
        while (order[j] != i) {
            const std::size_t from = order[j];
            // The row moved after this one is fetched meanwhile: in a large table they lie far apart.
            const char* next = reinterpret_cast<const char*>(&rows[order[from]]);
            for (std::size_t line = 0; line < sizeof(Row); line += 64)
                __builtin_prefetch(next + line);
            rows[j] = std::move(rows[from]);
            order[j] = j;
            j = from;
        }
        rows[j] = std::move(held);
        order[j] = j;
    }
}

// Puts the rows at the positions `kept` lists first, in that order (each position at most once),
// and the others after them, in their order; returns how many were listed. Rows are only moved:
// the caller lets the others go (rows may share texts with rows another thread is moving).
template <typename Row>
std::size_t PutRowsFirst(std::vector<Row>& rows, std::vector<std::size_t> kept)
{
    const std::size_t count = kept.size();
    std::vector<bool> listed(rows.size(), false);
    for (std::size_t r : kept)
        listed[r] = true;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!listed[r])
            kept.push_back(r);
    ApplyOrder(rows, kept);
    return count;
}

} // namespace kelvork::engine
