#pragma once

#include <QString>

namespace vellumo {

// The e-mail address check of the sign-in form.
namespace EmailAddress {

// Whether the whole text is an address: a local part (dot-separated runs of characters other than white
// space and <>()[]\.,;:@", or a quoted string), "@", then a bracketed IPv4 address or dot-terminated
// labels of ASCII letters, digits and hyphens ending in at least two ASCII letters.
bool matches(const QString &text);

// The translation key of the form's message for what the user typed: "required" when it is empty (after
// trimming), "invalid_email" when it is not an address, "" when it is one.
QString validate(const QString &text);

} // namespace EmailAddress

} // namespace vellumo
