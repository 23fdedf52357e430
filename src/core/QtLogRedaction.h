#pragma once

#include <QString>

namespace vellumo {

// Qt's own messages go to standard error and to whatever collects it. When Qt cannot hand an address to
// another application it prints the whole address, and a "mailto:" address from the feedback form holds
// the user's message; those messages keep only the address's scheme.
class QtLogRedaction {
public:
    // Puts the filter in front of the message handler in place (Qt's default one unless another was
    // installed). Installing it again changes nothing.
    static void install();
    // The message with a "mailto:" address (and whatever follows it) cut to "mailto:…"; a closing quote
    // or parenthesis that ended the message stays.
    static QString redact(const QString &message);
};

} // namespace vellumo
