/*
 * Builds an element tree as it was read and writes it back out. Each child is either an owned
 * element or a run of text, kept in document order. text() gathers the text recursively, and
 * toString() writes the tree as XML, escaping values as it goes.
 */
#include "Element.h"

namespace xml {

namespace {

// Works one character at a time, so an ampersand already in the text becomes "&amp;amp;" rather
// than being left alone. A double quote is escaped only in attributes, because values are written
// between double quotes.
QString escaped(const QString& text, bool inAttribute) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (inAttribute && c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

} // namespace

Element::Element(QString tagName)
    : tagName_(std::move(tagName)) {}

void Element::addAttribute(const QString& name, const QString& value) {
    attributes_.emplace_back(name, value);
}

QString Element::attribute(const QString& name, const QString& fallback) const {
    // Linear scan that returns the first attribute with a matching name, or the fallback when none
    // matches.
    for (const auto& [key, value] : attributes_)
        if (key == name)
            return value;
    return fallback;
}

Element& Element::appendElement(const QString& tagName) {
    // The element pointer is set and the text is left empty, which marks this child as an element.
    children_.push_back({std::make_unique<Element>(tagName), QString()});
    return *children_.back().element;
}

void Element::appendText(const QString& text) {
    if (text.isEmpty())
        return;
    // Text read in pieces (around an entity, say) is one piece of text.
    if (!children_.empty() && !children_.back().element)
        children_.back().text += text;
    else
        children_.push_back({nullptr, text});
}

const Element* Element::firstChildElement(const QString& tagName) const {
    // An empty tagName matches any element. Text children are skipped.
    for (const Child& child : children_)
        if (child.element && (tagName.isEmpty() || child.element->tagName_ == tagName))
            return child.element.get();
    return nullptr;
}

QString Element::text() const {
    QString out;
    appendTextTo(out);
    return out;
}

void Element::appendTextTo(QString& out) const {
    for (const Child& child : children_) {
        if (child.element)
            child.element->appendTextTo(out);
        else
            out += child.text;
    }
}

QString Element::toString() const {
    QString out;
    appendTo(out);
    return out;
}

void Element::appendTo(QString& out) const {
    out += QLatin1Char('<') + tagName_;
    for (const auto& [name, value] : attributes_)
        out += QLatin1Char(' ') + name + QLatin1String("=\"") + escaped(value, true) +
               QLatin1Char('"');
    // An element with no children is written self-closing, for example `<a b="c"/>`.
    if (children_.empty()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    for (const Child& child : children_) {
        if (child.element)
            child.element->appendTo(out);
        else
            out += escaped(child.text, false);
    }
    out += QLatin1String("</") + tagName_ + QLatin1Char('>');
}

} // namespace xml
