#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace tovella {

// One delivery of a document listener: a failure to read the document, the
// news that it does not exist, or its fields.
struct DocumentEvent
{
    enum class Kind { error, noDocument, fields };
    Kind kind = Kind::noDocument;
    QString error; // kind error: what went wrong
    QVariantMap data; // kind fields: field name -> value (text, number, bool, ...)
};

// A live listener's handle. remove() stops the deliveries; removing twice is harmless.
class ListenerRegistration
{
public:
    virtual ~ListenerRegistration();
    virtual void remove() = 0;
};

// Follows single documents of the document database. The first delivery comes
// soon after registration (never from within listen()), then one for every
// change; deliveries run on the thread the listener lives on.
class DocumentListener : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const DocumentEvent &)>;

    using QObject::QObject;
    ~DocumentListener() override;

    virtual std::shared_ptr<ListenerRegistration> listen(
        const QString &collection, const QString &documentId, Callback callback)
        = 0;
};

} // namespace tovella
