/*
 * Grabs function keys on the X11 root window and hands presses to handlers by key code. The first
 * registerKey() opens the connection, loads the key symbols and attaches a socket notifier; later
 * calls reuse them. readEvents() runs when the socket becomes readable and once more after each
 * successful registration. unregisterAll() drops the handlers but keeps the connection.
 */
#include "core/services/hotkeys/x11_hotkey_platform.h"

#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <QSocketNotifier>

namespace tandiq {
namespace {

constexpr xcb_keysym_t kF1Keysym = 0xffbe;  // XK_F1; F2 to F12 follow it
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr std::uint16_t kCapsLock = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kLockVariants[] = {0, kNumLock, kCapsLock, kNumLock | kCapsLock};

bool waylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return type != nullptr && std::string(type) == "wayland";
}

}  // namespace

X11HotkeyPlatform::X11HotkeyPlatform(std::string display) : display_(std::move(display)) {}

X11HotkeyPlatform::~X11HotkeyPlatform() {
    // The notifier watches the connection's descriptor and the symbols came from the connection,
    // so both go before it is closed.
    notifier_.reset();
    if (symbols_ != nullptr) {
        xcb_key_symbols_free(symbols_);
    }
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void X11HotkeyPlatform::connectOrThrow() {
    if (connection_ != nullptr) {
        return;
    }
    // A display named explicitly skips this check, so an X server can be used from within a
    // Wayland session.
    if (display_.empty() && waylandSession()) {
        throw HotkeysUnavailable(
            "Global hotkeys are unavailable: this Wayland desktop lets no program grab keys for "
            "the whole system.");
    }
    xcb_connection_t* connection =
        xcb_connect(display_.empty() ? nullptr : display_.c_str(), nullptr);
    // xcb_connect returns an object even on failure, which still has to be disconnected to release
    // it.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        throw HotkeysUnavailable("Global hotkeys are unavailable: no X11 display can be reached.");
    }
    // Stored only once it works: after a failure the member stays null and the next registerKey()
    // tries again.
    connection_ = connection;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    symbols_ = xcb_key_symbols_alloc(connection_);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readEvents(); });
}

QCoro::Task<> X11HotkeyPlatform::unregisterAll() {
    if (connection_ != nullptr) {
        for (const auto& [keycode, handler] : handlers_) {
            for (const std::uint16_t modifiers : kLockVariants) {
                xcb_ungrab_key(connection_, keycode, root_, modifiers);
            }
        }
        xcb_flush(connection_);
    }
    handlers_.clear();
    co_return;
}

QCoro::Task<> X11HotkeyPlatform::registerKey(QString /*id*/, int functionKey, KeyDown onKeyDown) {
    connectOrThrow();
    // Keysyms are consecutive: F7 is 0xffbe + 6 = 0xffc4. The list returned ends with
    // XCB_NO_SYMBOL and belongs to the caller, hence the free on both paths.
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(
        symbols_, kF1Keysym + static_cast<xcb_keysym_t>(functionKey - 1));
    if (codes == nullptr || codes[0] == XCB_NO_SYMBOL) {
        std::free(codes);
        throw HotkeysUnavailable("Global hotkeys are unavailable: the keyboard has no F" +
                                 std::to_string(functionKey) + " key.");
    }
    const xcb_keycode_t keycode = codes[0];
    std::free(codes);
    // X11 matches a grab's modifiers exactly, so with the plain grab alone the key would do
    // nothing while NumLock or CapsLock is on.
    for (const std::uint16_t modifiers : kLockVariants) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            connection_, 1, root_, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Waits for the server's answer, so a key held by another program is reported here, to the
        // caller.
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            std::free(error);
            throw HotkeysUnavailable("Global hotkeys are unavailable: another program holds F" +
                                     std::to_string(functionKey) + ".");
        }
    }
    handlers_[keycode] = std::move(onKeyDown);
    // Events that arrived while waiting for the grab's answer are already
    // read off the socket, where the notifier would not see them.
    QMetaObject::invokeMethod(
        notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
    co_return;
}

void X11HotkeyPlatform::readEvents() {
    // Drains the queue, since events already buffered would not make the socket readable again.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events sent by another client.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            const auto found = handlers_.find(press->detail);
            // Lock bits are ignored, the four modifiers below are not: NumLock with F7 fires,
            // Shift with F7 does not.
            const std::uint16_t others = press->state & ~(kNumLock | kCapsLock);
            const std::uint16_t modifierKeys =
                XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
            if (found != handlers_.end() && (others & modifierKeys) == 0) {
                // Copied because the handler may clear the map it is stored in; the event is freed
                // first because nothing needs it any more.
                const KeyDown handler = found->second;
                std::free(event);
                handler();
                continue;
            }
        }
        std::free(event);
    }
}

}  // namespace tandiq
