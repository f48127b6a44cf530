#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace xml {

// An element of a document as it was read: its name, its attributes in the order they came, and
// what it holds, text and elements, in order. Text that is only white space between elements is
// not kept; comments, processing instructions and the document type are not either.
class Element {
public:
    explicit Element(QString tagName);

    const QString& tagName() const { return tagName_; }

    // The reader refuses a document that names an attribute twice on one element.
    void addAttribute(const QString& name, const QString& value);
    QString attribute(const QString& name, const QString& fallback = QString()) const;

    Element& appendElement(const QString& tagName);
    void appendText(const QString& text);

    // The first child element, or the first of that name; null where there is none.
    const Element* firstChildElement(const QString& tagName = QString()) const;
    // All the text inside the element, its children's included, in document order.
    QString text() const;
    bool hasChildNodes() const { return !children_.empty(); }

    // The element written as XML on one line: `<a b="c">text<d/></a>`.
    QString toString() const;

private:
    struct Child {
        std::unique_ptr<Element> element; // or else text
        QString text;
    };

    void appendTo(QString& out) const;
    void appendTextTo(QString& out) const;

    QString tagName_;
    std::vector<std::pair<QString, QString>> attributes_;
    std::vector<Child> children_;
};

} // namespace xml
