#pragma once

#include <QString>

#include <memory>

namespace vellumo {

// Registers the application as the handler of a URL scheme with the operating system, so that a link
// "scheme://..." starts `program link`. Once registered it stays registered.
class UrlSchemeRegistrar {
public:
    enum class Result { Added, AlreadyExists, Failed };

    virtual ~UrlSchemeRegistrar() = default;

    // The registrar of this platform: the desktop entry on Linux, the null one elsewhere until theirs are
    // built. VELLUMO_URL_SCHEME=null selects the null one (tests).
    static std::unique_ptr<UrlSchemeRegistrar> create();

    // A scheme is a letter followed by letters, digits, "+", "-" and "."; anything else is refused
    // before it can reach a file.
    static bool isValidScheme(const QString &scheme);

    // Registers scheme for program under the display name. AlreadyExists when exactly this registration is
    // in place (nothing is changed then).
    virtual Result registerScheme(const QString &scheme, const QString &name, const QString &program) = 0;
};

// Registers nothing; reports a failure so that the caller's log says so.
class NullUrlSchemeRegistrar final : public UrlSchemeRegistrar {
public:
    Result registerScheme(const QString &, const QString &, const QString &) override
    {
        return Result::Failed;
    }
};

} // namespace vellumo
