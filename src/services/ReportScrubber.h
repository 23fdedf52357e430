#pragma once

#include <QString>

namespace vellumo {

// Takes what must never leave the device or reach a log out of an error's text: e-mail addresses, bearer
// and web tokens, the values of token, key and session parameters, and the address of a sign-in link
// with its fragment. Error texts come from anywhere (an exception's message can quote a request).
class ReportScrubber {
public:
    static QString scrub(const QString &text);
};

} // namespace vellumo
