#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

namespace corvane {

// The device's installed containers as the device panel lists them, one row
// per name in the device's order. A new state is applied as row inserts,
// removes, moves and dataChanged, never a reset, so the list keeps its scroll
// position and any open screen drop-down.
class InstalledContainersModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        RunningRole,
        LockedRole,
        ListedRole, // the catalogue has an entry of exactly this name
        ScreenRole, // the screen the device assigned, or null when none (or not a text)
    };
    Q_ENUM(Role)

    struct Row
    {
        QString name;
        bool running = false;
        bool locked = false;
        bool listed = false;
        QVariant screen;

        bool operator==(const Row &other) const = default;
    };

    explicit InstalledContainersModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

    // Brings the rows to `rows` in place.
    void setRows(const QList<Row> &rows);

signals:
    void countChanged();

private:
    void updateRow(int row, const Row &value);

    QList<Row> m_rows;
};

} // namespace corvane
