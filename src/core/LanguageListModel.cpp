/*
 * Presents the translation tables as a flat list and marks the row of the current language.
 * Choosing a row only passes its code to Translations; the mark moves when languageChanged comes
 * back, so a change made elsewhere moves it in the same way. The marked row is cached in
 * m_selected, which lets the handler refresh just the rows that differ.
 */
#include "LanguageListModel.h"

#include "Translations.h"

namespace vellumo {

LanguageListModel::LanguageListModel(Translations *translations, QObject *parent)
    : QAbstractListModel(parent)
    , m_translations(translations)
{
    // Cached before connecting, so that the first change has a previous row to compare with.
    m_selected = selectedIndex();
    connect(m_translations, &Translations::languageChanged, this, &LanguageListModel::languageChanged);
}

int LanguageListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows in a flat list have no children.
    return parent.isValid() ? 0 : int(Translations::tables().size());
}

QVariant LanguageListModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid and out-of-range indexes, which keeps the table lookup below within
    // bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Translations::Table &table = Translations::tables()[size_t(index.row())];
    switch (role) {
    case CodeRole:
        return table.texts.value(QStringLiteral("locale_string"));
    case Qt::DisplayRole:
    case TitleRole:
        return table.texts.value(QStringLiteral("language_string"));
    case SubtitleRole:
        return table.texts.value(QStringLiteral("language"));
    case SelectedRole:
        return index.row() == m_selected;
    case NativeNameRole:
        return table.texts.value(QStringLiteral("language_native"));
    default:
        return {};
    }
}

QHash<int, QByteArray> LanguageListModel::roleNames() const
{
    // Not "title" and "subtitle": a delegate's required properties of those names would hide the row's
    // own, and the rows would show nothing.
    return {{CodeRole, "code"},
            {TitleRole, "englishName"},
            {SubtitleRole, "languageWord"},
            {SelectedRole, "selected"},
            {NativeNameRole, "nativeName"}};
}

int LanguageListModel::selectedIndex() const
{
    const QString current = m_translations->languageCode();
    const auto &tables = Translations::tables();
    for (size_t row = 0; row < tables.size(); ++row) {
        if (tables[row].texts.value(QStringLiteral("locale_string")) == current)
            return int(row);
    }
    // No table has the current code; no row is then marked, as real rows start at 0.
    return -1;
}

void LanguageListModel::choose(int row)
{
    // The row comes from the interface, where -1 can mean no row; such values leave the language
    // alone.
    if (row < 0 || row >= rowCount())
        return;
    m_translations->chooseLanguage(
        Translations::tables()[size_t(row)].texts.value(QStringLiteral("locale_string")));
}

void LanguageListModel::languageChanged()
{
    const int previous = m_selected;
    m_selected = selectedIndex();
    if (previous == m_selected)
        return;
    // Going from row 2 to row 5 refreshes those two rows, and only their selected role. A -1 on
    // either side has no row to refresh and is skipped.
    const QList<int> roles{SelectedRole};
    if (previous >= 0)
        emit dataChanged(index(previous), index(previous), roles);
    if (m_selected >= 0)
        emit dataChanged(index(m_selected), index(m_selected), roles);
    emit selectedIndexChanged();
}

} // namespace vellumo
