#pragma once
// The department tree: which departments it shows, in which order, and what lies below each. The
// one rule behind every department tree and picker of the program and the calculation's choice of
// a department with everything below it.
//
// Departments hang on their parent through SupDeptid; 0 marks a root. The tree holds the roots in
// the order given, and below each department its children in Deptid order, however the numbers
// were handed out: a department appears when its chain of parents reaches a root. A department in
// a cycle of parents, or under a parent that does not exist, reaches no root and is left out.

#include <cstddef>
#include <functional>
#include <vector>

#include "calc_input.h"

namespace kelvork::engine {

// One department of the tree: its row in the input and how deep it hangs (0 for a root).
struct DepartmentTreeEntry {
    std::size_t row;
    int depth;
};

// The tree in pre-order (a department, then everything below it, then its next sibling). With
// `permitted` set, a department below a root appears only when it is permitted and its parent
// appears: a permitted department under a parent the operator may not see stays hidden. Roots
// always appear. Without `permitted` every department that reaches a root appears.
std::vector<DepartmentTreeEntry> DepartmentTree(const std::vector<DepartmentRow>& departments,
                                                const std::function<bool(int deptid)>& permitted = {});

// The entries below tree[index]: the half-open range [index + 1, end) that DepartmentTree's
// pre-order gives them.
std::size_t SubtreeEnd(const std::vector<DepartmentTreeEntry>& tree, std::size_t index);

} // namespace kelvork::engine
