/*
 * Holds the table of two-colour gradient presets and turns an index into a colour list. items()
 * builds the table on its first call and hands out the same constant array from then on; colors()
 * checks the index and copies the pair it names. A preset has no key besides its position, so
 * moving, inserting or removing a row changes which colours an index gives.
 */
#include "GradientColorSetItems.h"

namespace vellumo {

// The reference points to a function-local static, so callers may keep it without owning anything.
// Because the table is built on first use, it is also ready for code that runs while another
// source file's statics are still being initialized, and C++ guarantees that threads arriving
// together build it once.
const std::array<std::array<QColor, 2>, GradientColorSetItems::count> &GradientColorSetItems::items()
{
    // The values read 0xAARRGGBB. fromRgba keeps the alpha byte, which the plain QColor(QRgb)
    // constructor would replace with full opacity: 0xDD202020 becomes red, green and blue 32 with
    // alpha 221. The row count and `count` must change together: a row too many does not compile,
    // but a missing row would compile and leave a pair of invalid default QColors at the end.
    static const std::array<std::array<QColor, 2>, count> list{{
        {QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)},
        {QColor::fromRgba(0xFFDDD6F3), QColor::fromRgba(0xFFFAACA8)},
        {QColor::fromRgba(0xFFF77062), QColor::fromRgba(0xFFFE5196)},
        {QColor::fromRgba(0xFFA6C0FE), QColor::fromRgba(0xFFF68084)},
        {QColor::fromRgba(0xFF1A2980), QColor::fromRgba(0xFF26D0CE)},
        {QColor::fromRgba(0xFF13547A), QColor::fromRgba(0xFF80D0C7)},
        {QColor::fromRgba(0xFFAA076B), QColor::fromRgba(0xFF61045F)},
        {QColor::fromRgba(0xFFEBBBA7), QColor::fromRgba(0xFFCFC7F8)},
        {QColor::fromRgba(0xFF11998E), QColor::fromRgba(0xFF38EF7D)},
        {QColor::fromRgba(0xFFC71D6F), QColor::fromRgba(0xFFD09693)},
        {QColor::fromRgba(0xFF090909), QColor::fromRgba(0xDD202020)},
        {QColor::fromRgba(0xFF29323C), QColor::fromRgba(0xFF485563)},
        {QColor::fromRgba(0xFFFDDB92), QColor::fromRgba(0xFFD1FDFF)},
        {QColor::fromRgba(0xFFFF512F), QColor::fromRgba(0xFFDD2476)},
        {QColor::fromRgba(0xFF1FB3ED), QColor::fromRgba(0xFF116AC5)},
        {QColor::fromRgba(0xFF40E0D0), QColor::fromRgba(0xFFFF0080)},
        {QColor::fromRgba(0xFFE6B980), QColor::fromRgba(0xFFEACDA3)},
        {QColor::fromRgba(0xFFEB3349), QColor::fromRgba(0xFFF45C43)},
        {QColor::fromRgba(0xFFEB3349), QColor::fromRgba(0xFFF45C43)},
        {QColor::fromRgba(0xFF93A5CF), QColor::fromRgba(0xFFE4EFE9)},
        {QColor::fromRgba(0xFFF794A4), QColor::fromRgba(0xFFFDD6BD)},
        {QColor::fromRgba(0xFF93A5CF), QColor::fromRgba(0xFFE4EFE9)},
        {QColor::fromRgba(0xFFECE9E6), QColor::fromRgba(0xFFFFFFFF)},
        {QColor::fromRgba(0xFFF3E7E9), QColor::fromRgba(0xFFE3EEFF)},
        {QColor::fromRgba(0xFFFDFBFB), QColor::fromRgba(0xFFEBEDEE)},
        {QColor::fromRgba(0xFF434343), QColor::fromRgba(0xFF000000)},
        {QColor::fromRgba(0xFFED6EA0), QColor::fromRgba(0xFFEC8C69)},
        {QColor::fromRgba(0xFFDAD4EC), QColor::fromRgba(0xFFF3E7E9)},
        {QColor::fromRgba(0xFF2193B0), QColor::fromRgba(0xFF6DD5ED)},
        {QColor::fromRgba(0xFF00CDAC), QColor::fromRgba(0xFF8DDAD5)},
        {QColor::fromRgba(0xFF373B44), QColor::fromRgba(0xFF4286F4)},
        {QColor::fromRgba(0xFFEC008C), QColor::fromRgba(0xFFFC6767)},
        {QColor::fromRgba(0xFF6A11CB), QColor::fromRgba(0xFF2575FC)},
        {QColor::fromRgba(0xFFC79081), QColor::fromRgba(0xFFDFA579)},
        {QColor::fromRgba(0xFF00416A), QColor::fromRgba(0xFFE4E5E6)},
        {QColor::fromRgba(0xFF6A85B6), QColor::fromRgba(0xFFBAC8E0)},
        {QColor::fromRgba(0xFFD4FC79), QColor::fromRgba(0xFF96E6A1)},
        {QColor::fromRgba(0xFF43CEA2), QColor::fromRgba(0xFF185A9D)},
        {QColor::fromRgba(0xFF09203F), QColor::fromRgba(0xFF537895)},
        {QColor::fromRgba(0xFFB92B27), QColor::fromRgba(0xFF1565C0)},
        {QColor::fromRgba(0xFFFDFCFB), QColor::fromRgba(0xFFE2D1C3)},
        {QColor::fromRgba(0xFF00C6FF), QColor::fromRgba(0xFF0072FF)},
        {QColor::fromRgba(0xFF6E45E2), QColor::fromRgba(0xFF88D3CE)},
        {QColor::fromRgba(0xFFACCBEE), QColor::fromRgba(0xFFE7F0FD)},
        {QColor::fromRgba(0xFF48C6EF), QColor::fromRgba(0xFF6F86D6)},
        {QColor::fromRgba(0xFF64B3F4), QColor::fromRgba(0xFFC2E59C)},
        {QColor::fromRgba(0xFFFEADA6), QColor::fromRgba(0xFFF5EFEF)},
        {QColor::fromRgba(0xFF000428), QColor::fromRgba(0xFF004E92)},
        {QColor::fromRgba(0xFFFDCBF1), QColor::fromRgba(0xFFE6DEE9)},
        {QColor::fromRgba(0xFFFFC3A0), QColor::fromRgba(0xFFFFAFBD)},
        {QColor::fromRgba(0xFFDFE9F3), QColor::fromRgba(0xFFFFFFFF)},
        {QColor::fromRgba(0xFFBDC3C7), QColor::fromRgba(0xFF2C3E50)},
        {QColor::fromRgba(0xFFA3BDED), QColor::fromRgba(0xFF6991C7)},
        {QColor::fromRgba(0xFF348F50), QColor::fromRgba(0xFF56B4D3)},
        {QColor::fromRgba(0xFF02AAB0), QColor::fromRgba(0xFF00CDAC)},
        {QColor::fromRgba(0xFF3E5151), QColor::fromRgba(0x993E5151)},
        {QColor::fromRgba(0xFF0BA360), QColor::fromRgba(0xFF3CBA92)},
        {QColor::fromRgba(0xFF37ECBA), QColor::fromRgba(0xFF72AFD3)},
        {QColor::fromRgba(0xFF89F7FE), QColor::fromRgba(0xFF66A6FF)},
        {QColor::fromRgba(0xFFFF5858), QColor::fromRgba(0xFFF09819)},
        {QColor::fromRgba(0xFFB3FFAB), QColor::fromRgba(0xFF12FFF7)},
        {QColor::fromRgba(0xFF16A085), QColor::fromRgba(0xFFF4D03F)},
        {QColor::fromRgba(0xFF96DEDA), QColor::fromRgba(0xFF50C9C3)},
        {QColor::fromRgba(0xFFD9AFD9), QColor::fromRgba(0xFF97D9E1)},
        {QColor::fromRgba(0xFFCFD9DF), QColor::fromRgba(0xFFE2EBF0)},
        {QColor::fromRgba(0xFF0FD850), QColor::fromRgba(0xFFF9F047)},
    }};
    return list;
}

// Gives either exactly two colours or none, so an empty result is the sign of a bad index. Indexes
// are zero-based: 0 and 65 are the first and last rows, while -1 and 66 give an empty list.
QList<QColor> GradientColorSetItems::colors(int index)
{
    // This has to come before the casts below: -1 as size_t is a huge number, and operator[] of
    // std::array does not check its bounds.
    if (index < 0 || index >= count)
        return {};
    // The braces make a list of two elements in start, end order; colors(4) gives 0xFF1A2980
    // followed by 0xFF26D0CE. The colours are copies, so a caller can change its list without
    // touching the table.
    return {items()[size_t(index)][0], items()[size_t(index)][1]};
}

} // namespace vellumo
