#pragma once

#include <QString>

#include <span>

namespace vellumo {

// One ready-made canvas size of a social network. The id is a name for scripts (`vellumo render
// --canvas ig-story`); three Twitter rows share "tw-ad-tweet", so a lookup by id finds the first of them.
struct SizeItem {
    const char *id;
    const char *name;
    int width;
    int height;
};

// A social network and its sizes, one drop-down of the canvas panel.
struct SizeGroup {
    const char *name;
    std::span<const SizeItem> items;
};

namespace SizeItems {
// The groups in the order the panel shows them.
std::span<const SizeGroup> groups();
// The first item whose id is `id` (case-insensitive), or null.
const SizeItem *findById(const QString &id);
} // namespace SizeItems

} // namespace vellumo
