#pragma once

#include <QString>

#include <memory>

namespace vellumo {

// Starts the application when the user logs in. setup() only remembers what to start and under which
// name; the registration changes only through enable() and disable(), which the settings switch calls.
class StartAtLogin {
public:
    virtual ~StartAtLogin() = default;

    // The registration of this platform: an XDG autostart entry on Linux, the null one elsewhere until
    // theirs are built. VELLUMO_START_AT_LOGIN=null selects the null one (tests).
    static std::unique_ptr<StartAtLogin> create();

    void setup(const QString &name, const QString &program)
    {
        m_name = name;
        m_program = program;
    }
    QString name() const { return m_name; }
    QString program() const { return m_program; }

    // Both succeed when the registration already is as asked; on failure the reason is in error.
    virtual bool enable(QString *error = nullptr) = 0;
    virtual bool disable(QString *error = nullptr) = 0;
    virtual bool isEnabled() const = 0;

private:
    QString m_name;
    QString m_program;
};

// Registers nothing and says so.
class NullStartAtLogin final : public StartAtLogin {
public:
    bool enable(QString *error) override;
    bool disable(QString *) override { return true; }
    bool isEnabled() const override { return false; }
};

} // namespace vellumo
