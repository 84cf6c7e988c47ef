#include "department_tree.h"

#include <algorithm>
#include <unordered_map>

namespace kelvork::engine {

std::vector<DepartmentTreeEntry> DepartmentTree(const std::vector<DepartmentRow>& departments,
                                                const std::function<bool(int deptid)>& permitted)
{
    // Children of each department, as rows ordered by Deptid: one pass to group, one sort each.
    std::unordered_map<int, std::vector<std::size_t>> children;
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < departments.size(); ++i) {
        const DepartmentRow& d = departments[i];
        if (d.SupDeptid == 0)
            roots.push_back(i);
        else if (!permitted || permitted(d.Deptid))
            children[d.SupDeptid].push_back(i);
    }
    for (auto& [parent, rows] : children) {
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            return departments[a].Deptid < departments[b].Deptid;
        });
    }

    std::vector<DepartmentTreeEntry> tree;
    tree.reserve(departments.size());
    // A Deptid is placed once: a second row claiming the same number (or a cycle through a root)
    // must not make the walk go round forever.
    std::unordered_map<int, bool> placed;
    std::vector<DepartmentTreeEntry> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back({*it, 0});
    while (!stack.empty()) {
        const DepartmentTreeEntry entry = stack.back();
        stack.pop_back();
        const int deptid = departments[entry.row].Deptid;
        if (placed[deptid] && entry.depth > 0)
            continue;
        placed[deptid] = true;
        tree.push_back(entry);
        const auto found = children.find(deptid);
        if (found == children.end())
            continue;
        for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
            stack.push_back({*it, entry.depth + 1});
    }
    return tree;
}

std::size_t SubtreeEnd(const std::vector<DepartmentTreeEntry>& tree, std::size_t index)
{
    std::size_t end = index + 1;
    while (end < tree.size() && tree[end].depth > tree[index].depth)
        ++end;
    return end;
}

} // namespace kelvork::engine
