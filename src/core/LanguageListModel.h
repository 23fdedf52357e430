#pragma once

#include <QAbstractListModel>
#include <QString>

namespace vellumo {

class Translations;

// The language list of the settings screen: one row per translation table, in table order, showing the
// language's name in that language ("language_native", so a reader finds their own language whatever is
// shown now) over its English name ("language_string").
// Choosing a row makes that language current and stores it through the translations' language store.
class LanguageListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged FINAL)
    Q_PROPERTY(int count READ count CONSTANT FINAL)

public:
    enum Role { CodeRole = Qt::UserRole + 1, TitleRole, SubtitleRole, SelectedRole, NativeNameRole };
    Q_ENUM(Role)

    explicit LanguageListModel(Translations *translations, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    // The row whose "locale_string" equals the current language code, or -1.
    int selectedIndex() const;

    Q_INVOKABLE void choose(int row);

signals:
    void selectedIndexChanged();

private:
    void languageChanged();

    Translations *m_translations;
    int m_selected = -1;
};

} // namespace vellumo
