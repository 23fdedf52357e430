#include "X11GlobalHotkeys.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUuid>

#include <cstdlib>
#include <memory>

#include <xcb/xcb_keysyms.h>

namespace vellumo {

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Keysyms of <X11/keysymdef.h>; spelled out so that this file needs no Xlib header.
constexpr quint32 XK_Num_Lock = 0xff7f;
constexpr quint32 XK_Alt_L = 0xffe9;
constexpr quint32 XK_Alt_R = 0xffea;
constexpr quint32 XK_Meta_L = 0xffe7;
constexpr quint32 XK_Super_L = 0xffeb;
constexpr quint32 XK_Super_R = 0xffec;
constexpr quint32 XK_F1 = 0xffbe;

// The eight modifier bits of a core key event; XKB adds the keyboard group above them.
constexpr quint16 kCoreModifierBits = 0xff;

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(QObject *parent)
    : GlobalHotkeys(parent)
    , m_x11(X11Connection::fromApplication())
{
    if (!m_x11) {
        m_console.error(QStringLiteral("no X11 connection; global hotkeys are off"));
        return;
    }
    m_keySymbols = xcb_key_symbols_alloc(m_x11->connection());
    m_masks = readModifierMasks();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotkeys::~X11GlobalHotkeys()
{
    if (!m_x11)
        return;
    unregisterAll();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_key_symbols_free(m_keySymbols);
}

quint32 X11GlobalHotkeys::keysymFor(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key) - quint32(Qt::Key_A) + 'a';
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return quint32(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + quint32(key - Qt::Key_F1);
    return 0;
}

std::optional<quint16> X11GlobalHotkeys::modifierBits(Qt::KeyboardModifiers modifiers,
                                                      const ModifierMasks &masks)
{
    quint16 bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        bits |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) {
        if (!masks.alt)
            return std::nullopt;
        bits |= masks.alt;
    }
    if (modifiers & Qt::MetaModifier) {
        if (!masks.super)
            return std::nullopt;
        bits |= masks.super;
    }
    return bits;
}

QList<quint16> X11GlobalHotkeys::lockVariants(const ModifierMasks &masks)
{
    const quint16 caps = XCB_MOD_MASK_LOCK;
    return {0, caps, masks.numLock, quint16(caps | masks.numLock)};
}

X11GlobalHotkeys::ModifierMasks X11GlobalHotkeys::readModifierMasks() const
{
    // The modifier map says which of the eight bits each modifier key sets; servers differ (Super is Mod4
    // on most, but not all), so the bits are looked up rather than assumed.
    ModifierMasks masks{0, 0, 0};
    xcb_connection_t *c = m_x11->connection();
    const Reply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!map)
        return ModifierMasks{};
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    auto bitOf = [&](quint32 keysym) -> quint16 {
        const std::unique_ptr<xcb_keycode_t, FreeDeleter> wanted(
            xcb_key_symbols_get_keycode(m_keySymbols, keysym));
        if (!wanted)
            return 0;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code == 0)
                    continue;
                for (const xcb_keycode_t *w = wanted.get(); *w != XCB_NO_SYMBOL; ++w) {
                    if (*w == code)
                        return quint16(1u << modifier);
                }
            }
        }
        return 0;
    };
    masks.alt = bitOf(XK_Alt_L) ? bitOf(XK_Alt_L) : (bitOf(XK_Alt_R) ? bitOf(XK_Alt_R) : bitOf(XK_Meta_L));
    masks.super = bitOf(XK_Super_L) ? bitOf(XK_Super_L) : bitOf(XK_Super_R);
    masks.numLock = bitOf(XK_Num_Lock);
    // A server without one of these keys in its map still reports the usual bits for them.
    if (!masks.alt)
        masks.alt = XCB_MOD_MASK_1;
    if (!masks.super)
        masks.super = XCB_MOD_MASK_4;
    if (!masks.numLock)
        masks.numLock = XCB_MOD_MASK_2;
    return masks;
}

bool X11GlobalHotkeys::grab(Registration &registration)
{
    xcb_connection_t *c = m_x11->connection();
    registration.keycodes.clear();
    const quint32 keysym = keysymFor(registration.hotkey.key);
    const std::optional<quint16> bits = modifierBits(registration.hotkey.modifiers, m_masks);
    if (!keysym || !bits) {
        m_console.error(registration.hotkey.text() + QStringLiteral(" cannot be grabbed on X11"));
        return false;
    }
    registration.modifiers = *bits;
    const std::unique_ptr<xcb_keycode_t, FreeDeleter> codes(
        xcb_key_symbols_get_keycode(m_keySymbols, keysym));
    for (const xcb_keycode_t *code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code) {
        if (!registration.keycodes.contains(*code))
            registration.keycodes.append(*code);
    }
    if (registration.keycodes.isEmpty()) {
        m_console.error(QStringLiteral("no key on this keyboard gives ") + registration.hotkey.text());
        return false;
    }
    // All grabs are sent first and checked after, so the whole set costs one round trip per request
    // only when something went wrong.
    QList<xcb_void_cookie_t> cookies;
    for (const xcb_keycode_t code : std::as_const(registration.keycodes)) {
        for (const quint16 locks : lockVariants(m_masks)) {
            // owner_events false: the press is always reported on the root window, also while one of our
            // own windows has the focus, so the application never sees it as an ordinary key.
            cookies.append(xcb_grab_key_checked(c, 0, m_x11->root(), quint16(registration.modifiers | locks),
                                                code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    bool taken = false;
    for (const xcb_void_cookie_t &cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    if (taken) {
        m_console.warning(registration.hotkey.text() + QStringLiteral(" is taken by another application"));
        ungrab(registration);
        return false;
    }
    return true;
}

void X11GlobalHotkeys::ungrab(const Registration &registration)
{
    xcb_connection_t *c = m_x11->connection();
    for (const xcb_keycode_t code : registration.keycodes) {
        for (const quint16 locks : lockVariants(m_masks))
            xcb_ungrab_key(c, code, m_x11->root(), quint16(registration.modifiers | locks));
    }
    xcb_flush(c);
}

void X11GlobalHotkeys::unregisterAll()
{
    if (!m_x11)
        return;
    for (const Registration &registration : std::as_const(m_registrations))
        ungrab(registration);
    m_registrations.clear();
}

QString X11GlobalHotkeys::registerHotkey(const Hotkey &hotkey, Handler handler)
{
    if (!m_x11)
        return {};
    Registration registration{
        QUuid::createUuid().toString(QUuid::WithoutBraces), hotkey, std::move(handler), 0, {}};
    if (!grab(registration))
        return {};
    m_registrations.append(std::move(registration));
    return m_registrations.last().id;
}

QStringList X11GlobalHotkeys::registeredIds() const
{
    QStringList ids;
    for (const Registration &registration : m_registrations)
        ids << registration.id;
    return ids;
}

void X11GlobalHotkeys::regrabAll()
{
    // The keyboard map changed: the key codes (and possibly the modifier bits) of every combination may
    // be different now.
    for (const Registration &registration : std::as_const(m_registrations))
        ungrab(registration);
    m_masks = readModifierMasks();
    for (Registration &registration : m_registrations)
        grab(registration);
}

bool X11GlobalHotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result)
    if (!m_x11 || eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        auto *mapping = reinterpret_cast<xcb_mapping_notify_event_t *>(event);
        xcb_refresh_keyboard_mapping(m_keySymbols, mapping);
        if (mapping->request != XCB_MAPPING_POINTER && !m_registrations.isEmpty())
            QTimer::singleShot(0, this, &X11GlobalHotkeys::regrabAll);
        return false; // Qt keeps its own keymap up to date from the same event
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    if (key->event != m_x11->root())
        return false;
    const quint16 state = quint16(key->state & kCoreModifierBits & ~(XCB_MOD_MASK_LOCK | m_masks.numLock));
    for (const Registration &registration : std::as_const(m_registrations)) {
        if (registration.modifiers != state || !registration.keycodes.contains(key->detail))
            continue;
        if (type == XCB_KEY_RELEASE) {
            m_lastRelease.insert(key->detail, key->time);
            return true;
        }
        if (m_lastRelease.value(key->detail, 0) == key->time)
            return true; // auto-repeat of a held key
        m_console.debug(QStringLiteral("pressed ") + registration.hotkey.text());
        // Run outside Qt's event processing: a handler may open a window that grabs the keyboard.
        QTimer::singleShot(0, this, [handler = registration.handler] { handler(); });
        return true;
    }
    return false;
}

} // namespace vellumo
