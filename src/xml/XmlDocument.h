#pragma once

#include <QDomDocument>
#include <QObject>
#include <QString>

namespace xml {

// An XML document that its owner keeps in memory: created empty and not active, then either
// loaded from a file or made active as an empty document to which elements are added. It is
// never written back.
class XmlDocument : public QObject {
    Q_OBJECT
public:
    explicit XmlDocument(QObject* owner = nullptr);

    bool isActive() const { return active_; }

    // The file the document was last loaded from, or was asked to be.
    const QString& fileName() const { return fileName_; }

    // The parsed document, for reading.
    const QDomDocument& dom() const { return document_; }

    // Reads and parses the file, which becomes the document's file name. Throws ParseError when it
    // cannot be read, is not well-formed or goes beyond LoadGuard's limits; the document is then
    // not active and empty.
    void loadFromFile(const QString& fileName);

    // Makes the document active with no content.
    void activate();

    // Adds the document element. Throws std::logic_error when the document is not active or
    // already has one.
    QDomElement appendDocumentElement(const QString& tagName);

private:
    QDomDocument document_;
    QString fileName_;
    bool active_ = false;
};

} // namespace xml
