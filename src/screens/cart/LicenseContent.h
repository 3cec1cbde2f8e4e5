#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

namespace corvane {

class BoundedDownload;

// The text of one additional licence document, fetched once by HTTP GET.
// A failed fetch leaves the text empty and goes to the debug log only; a text
// past the size limit is not taken in, and says so instead.
class LicenseContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged FINAL)
    Q_PROPERTY(QString content READ content NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
public:
    explicit LicenseContent(QObject *parent = nullptr) : QObject(parent) {}
    ~LicenseContent() override;

    QString address() const { return m_address; }
    void setAddress(const QString &address);
    QString content() const { return m_content; }
    bool loading() const { return !m_download.isNull(); }

    Q_INVOKABLE void fetchLicenseContent();

signals:
    void addressChanged();
    void contentChanged();
    void loadingChanged();
    // The fetch ended, with or without a text.
    void finished();

private:
    void fail(const QString &description);

    QString m_address;
    QString m_content;
    QPointer<BoundedDownload> m_download;
};

} // namespace corvane
