/*
 * The factory hands back the null client, whose fetch calls done with a failure before it returns.
 */
#include "RemoteConfigClient.h"

namespace vellumo {

void NullRemoteConfigClient::fetchAndActivate(FetchCallback done)
{
    done(false, false, QStringLiteral("no remote-configuration client in this build"));
}

std::unique_ptr<RemoteConfigClient> RemoteConfigClient::create()
{
    return std::make_unique<NullRemoteConfigClient>();
}

} // namespace vellumo
