/*
 * Holds the ready-made canvas sizes as constant tables, one for each network, and a table of
 * groups that ties them together. The groups only view the item tables and copy nothing, so
 * everything handed out points into data that lives as long as the program. The panel's listing
 * and the lookup by id both walk the same group table, so a network's table must be entered there
 * to be seen by either.
 */
#include "SizeItems.h"

#include <array>

namespace vellumo {

namespace {

// The number in the array type must be kept in step with the rows: too many rows do not compile,
// while too few leave entries with null names and a size of 0 by 0. With the shared id
// "tw-ad-tweet" the order of the rows matters too, as a lookup gives 600 by 335 and the two card
// sizes are reached only through the groups.
constexpr std::array<SizeItem, 13> twitter{{
    {"tw-1", "1 Image", 1200, 675},
    {"tw-2", "2 Images", 700, 800},
    {"tw-3-1st", "3 Images (1st Image)", 700, 800},
    {"tw-3-2nd-3rd", "3 Images (2nd-3rd Image)", 1200, 686},
    {"tw-4", "4 Images", 1200, 600},
    {"tw-shared-link", "Shared Link", 1200, 628},
    {"tw-profile", "Profile Photo", 500, 500},
    {"tw-cover", "Cover Photo", 1500, 500},
    {"tw-instream", "In-stream", 1600, 900},
    {"tw-card", "Card", 120, 120},
    {"tw-ad-tweet", "Ad Tweet", 600, 335},
    {"tw-ad-tweet", "Ad Card (1.91:1)", 800, 418},
    {"tw-ad-tweet", "Ad Card (1:1)", 800, 800},
}};

constexpr std::array<SizeItem, 11> facebook{{
    {"fb-timeline", "Timeline", 1200, 630},
    {"fb-highlighted", "Highlighted Image", 700, 800},
    {"fb-shared-link-rect", "Shared Link (Rectangular)", 700, 800},
    {"fb-shared-link-square", "Shared Link (Square)", 1200, 686},
    {"fb-story", "Story", 1080, 1920},
    {"fb-profile", "Profile Photo", 500, 500},
    {"fb-cover", "Cover Photo", 851, 315},
    {"fb-event-cover", "Event Cover Photo", 1200, 628},
    {"fb-group-cover", "Group Cover Photo", 1640, 856},
    {"fb-page-cover", "Page Cover Photo", 1640, 924},
    {"fb-ads", "Ads", 1080, 1080},
}};

constexpr std::array<SizeItem, 7> instagram{{
    {"ig-post", "Post (1:1)", 1080, 1080},
    {"ig-story", "Story / Reel", 1080, 1920},
    {"ig-portrait", "Portrait", 1080, 1350},
    {"ig-landscape", "Landscape", 1080, 608},
    {"ig-profile", "Profile Photo", 500, 500},
    {"ig-tv-cover", "IGTV Cover", 420, 654},
    {"ig-ad-landscape", "Ad Landscape", 1080, 566},
}};

constexpr std::array<SizeItem, 5> linkedIn{{
    {"in-post", "Post", 1200, 627},
    {"in-profile", "Profile Photo", 500, 500},
    {"in-cover", "Profile Cover Photo", 1584, 396},
    {"in-page-profile", "Page Photo", 500, 500},
    {"in-page-cover", "Page Cover Photo", 1128, 191},
}};

constexpr std::array<SizeItem, 4> pinterest{{
    {"pin-pins", "Pins / Collections", 1000, 1500},
    {"pin-story", "Fleets / Story Pins", 1080, 1920},
    {"pin-profile", "Profile Photo", 500, 500},
    {"pin-cover", "Cover Photo", 800, 450},
}};

constexpr std::array<SizeItem, 1> snapchat{{
    {"sc-story", "Story / Geofilter", 1080, 1920},
}};

constexpr std::array<SizeItem, 3> youTube{{
    {"yt-thumb", "Thumbnail", 1280, 720},
    {"yt-profile", "Profile Photo", 800, 800},
    {"yt-banner", "Banner", 2048, 1152},
}};

constexpr std::array<SizeItem, 1> tikTok{{
    {"tt-profile", "Profile Photo", 500, 500},
}};

constexpr std::array<SizeItem, 6> reddit{{
    {"rd-profile", "Profile Photo", 500, 500},
    {"rd-banner-s", "Small Banner", 1920, 128},
    {"rd-banner-m", "Medium Banner", 1920, 256},
    {"rd-banner-l", "Large Banner", 1920, 384},
    {"rd-ad-card", "Ad Card", 1200, 628},
    {"rd-ad-thumb", "Ad Thumbnail", 400, 300},
}};

// The item tables must stand above this one and keep static storage, because each span is a
// pointer and a length taken from its array.
constexpr std::array<SizeGroup, 9> sizeGroups{{
    {"Twitter", twitter},
    {"Facebook", facebook},
    {"Instagram", instagram},
    {"LinkedIn", linkedIn},
    {"Pinterest", pinterest},
    {"Snapchat", snapchat},
    {"YouTube", youTube},
    {"TikTok", tikTok},
    {"Reddit", reddit},
}};

} // namespace

std::span<const SizeGroup> SizeItems::groups()
{
    return sizeGroups;
}

const SizeItem *SizeItems::findById(const QString &id)
{
    for (const SizeGroup &group : sizeGroups) {
        // The item is taken by reference because its address is returned; the address of a copy
        // would be invalid after the loop.
        for (const SizeItem &item : group.items) {
            // Only case is ignored: "IG-Story" finds "ig-story", while an id with a space around
            // it finds nothing.
            if (id.compare(QLatin1String(item.id), Qt::CaseInsensitive) == 0)
                return &item;
        }
    }
    return nullptr;
}

} // namespace vellumo
