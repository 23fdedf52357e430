/*
 * Holds the metadata record in one file-local optional that init() fills and setMetadata()
 * replaces; metadata() returns a reference to it.
 */
#include "Globals.h"

namespace vellumo {

namespace {
std::optional<HiveMetadata> s_metadata;
} // namespace

void Globals::init()
{
    s_metadata = HiveMetadata::get();
}

const std::optional<HiveMetadata> &Globals::metadata()
{
    return s_metadata;
}

void Globals::setMetadata(std::optional<HiveMetadata> metadata)
{
    s_metadata = std::move(metadata);
}

} // namespace vellumo
