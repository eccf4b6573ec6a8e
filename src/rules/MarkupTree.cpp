#include "MarkupTree.h"

#include "MarkupNames.h"

#include <algorithm>

namespace {

using Names = MarkupNames;

// Elements with no content and no end tag.
constexpr Names Void = {u"area",  u"base",  u"basefont", u"bgsound", u"br",    u"col",    u"embed",
                        u"frame", u"hr",    u"img",      u"image",   u"input", u"keygen", u"link",
                        u"meta",  u"param", u"source",   u"track",   u"wbr"};

// Elements that an end tag of another name does not close.
constexpr Names Special = {
    u"address", u"applet",     u"area",     u"article",    u"aside",     u"base",     u"basefont",
    u"bgsound", u"blockquote", u"body",     u"br",         u"button",    u"caption",  u"center",
    u"col",     u"colgroup",   u"dd",       u"details",    u"dir",       u"div",      u"dl",
    u"dt",      u"embed",      u"fieldset", u"figcaption", u"figure",    u"footer",   u"form",
    u"frame",   u"frameset",   u"h1",       u"h2",         u"h3",        u"h4",       u"h5",
    u"h6",      u"head",       u"header",   u"hgroup",     u"hr",        u"html",     u"iframe",
    u"img",     u"input",      u"keygen",   u"li",         u"link",      u"listing",  u"main",
    u"marquee", u"menu",       u"meta",     u"nav",        u"noembed",   u"noframes", u"noscript",
    u"object",  u"ol",         u"p",        u"param",      u"plaintext", u"pre",      u"script",
    u"search",  u"section",    u"select",   u"source",     u"style",     u"summary",  u"table",
    u"tbody",   u"td",         u"template", u"textarea",   u"tfoot",     u"th",       u"thead",
    u"title",   u"tr",         u"track",    u"ul",         u"wbr",       u"xmp"};

// Where looking for an open element stops.
constexpr Names ScopeEnds = {u"applet", u"caption", u"html",   u"table",   u"td",
                             u"th",     u"marquee", u"object", u"template"};
constexpr Names TableScopeEnds = {u"html", u"table", u"template"};

// Start tags that close an open <p> first.
constexpr Names ClosesP = {
    u"address", u"article", u"aside",   u"blockquote", u"center",     u"details", u"dialog",
    u"dir",     u"div",     u"dl",      u"fieldset",   u"figcaption", u"figure",  u"footer",
    u"header",  u"hgroup",  u"main",    u"menu",       u"nav",        u"ol",      u"p",
    u"search",  u"section", u"summary", u"ul",         u"h1",         u"h2",      u"h3",
    u"h4",      u"h5",      u"h6",      u"pre",        u"listing",    u"form",    u"plaintext",
    u"table",   u"hr",      u"xmp",     u"li",         u"dd",         u"dt"};

constexpr Names Headings = {u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"};

// Closed by the next start tag that needs them closed.
constexpr Names ImpliedEnds = {u"dd", u"dt", u"li", u"optgroup", u"option",
                               u"p",  u"rb", u"rp", u"rt",       u"rtc"};

// Block elements an end tag closes only when one is open.
constexpr Names BlockEnds = {
    u"address", u"article", u"aside",  u"blockquote", u"button",   u"center",     u"details",
    u"dialog",  u"dir",     u"div",    u"dl",         u"fieldset", u"figcaption", u"figure",
    u"footer",  u"form",    u"header", u"hgroup",     u"listing",  u"main",       u"menu",
    u"nav",     u"ol",      u"pre",    u"search",     u"section",  u"summary",    u"ul",
    u"applet",  u"marquee", u"object"};

constexpr Names Formatting = {u"a",    u"b", u"big",   u"code",   u"em",     u"font", u"i",
                              u"nobr", u"s", u"small", u"strike", u"strong", u"tt",   u"u"};

// The tags of tables, rows and cells: blanks with a line break next to them
// are the blank they are in HTML.
constexpr Names TableTags = {u"table", u"caption", u"colgroup", u"col", u"thead",
                             u"tbody", u"tfoot",   u"tr",       u"td",  u"th"};

// Where text and other elements would stand inside a table's structure.
constexpr Names TableStructure = {u"table", u"tbody", u"tfoot", u"thead", u"tr"};
constexpr Names Sections = {u"tbody", u"tfoot", u"thead"};

// What a browser never shows, whatever the style says: no box is made for
// their content.
constexpr Names ContentNeverShown = {u"template", u"textarea", u"iframe",   u"video",
                                     u"audio",    u"canvas",   u"frameset", u"frame"};
// Hidden by the browser's own style sheet, unless the element's style says
// otherwise.
constexpr Names HiddenByDefault = {u"area",  u"base", u"basefont", u"datalist", u"head",
                                   u"link",  u"meta", u"noembed",  u"noframes", u"noscript",
                                   u"param", u"rp",   u"script",   u"style",    u"title"};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool AllBlank(QStringView s) {
    return std::all_of(s.begin(), s.end(), IsBlank);
}

// The run of blanks at one end of text goes when it holds a line break.
void DropLayoutBreaks(QString& text, bool atStart, bool atEnd) {
    const auto breakIn = [](QStringView run) { return run.contains(u'\n') || run.contains(u'\r'); };
    if (atEnd) {
        qsizetype e = text.size();
        while (e > 0 && IsBlank(text[e - 1]))
            --e;
        if (breakIn(QStringView(text).sliced(e)))
            text.truncate(e);
    }
    if (atStart) {
        qsizetype b = 0;
        while (b < text.size() && IsBlank(text[b]))
            ++b;
        if (breakIn(QStringView(text).first(b)))
            text.remove(0, b);
    }
}

QString StripCssComments(QStringView css) {
    QString out;
    for (qsizetype p = 0; p < css.size();) {
        const qsizetype open = css.indexOf(u"/*", p);
        if (open < 0) {
            out.append(css.sliced(p));
            break;
        }
        out.append(css.sliced(p, open - p));
        const qsizetype close = css.indexOf(u"*/", open + 2);
        p = close < 0 ? css.size() : close + 2;
    }
    return out;
}

// What an element's style attribute says of its display and visibility.
void ApplyStyle(QStringView style, MarkupNode& node) {
    const QString css = StripCssComments(style);
    for (QStringView declaration : QStringView(css).split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        const QString property = declaration.first(colon).trimmed().toString().toLower();
        QString value = declaration.sliced(colon + 1).trimmed().toString().toLower();
        if (const qsizetype bang = value.indexOf(u'!'); bang >= 0)
            value = value.first(bang).trimmed(); // !important
        const QString first = value.section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (property == u"display") {
            if (first == u"none")
                node.display = MarkupNode::Display::None;
            else if (IsOneOf(first,
                             {u"block", u"flex", u"grid", u"list-item", u"table", u"flow-root"}))
                node.display = MarkupNode::Display::Block;
            else if (IsOneOf(first, {u"inline", u"inline-block", u"inline-flex", u"inline-grid",
                                     u"inline-table", u"contents"}))
                node.display = MarkupNode::Display::Inline;
        } else if (property == u"visibility") {
            if (first == u"hidden" || first == u"collapse")
                node.visibility = -1;
            else if (first == u"visible")
                node.visibility = 1;
        }
    }
}

MarkupNode ElementFor(const MarkupToken& tag) {
    MarkupNode node;
    node.name = tag.text == u"image" ? QStringLiteral("img") : tag.text;
    node.open = tag.hasAttribute(u"open");
    if (IsOneOf(node.name, HiddenByDefault) || tag.hasAttribute(u"hidden") ||
        (node.name == u"dialog" && !node.open))
        node.display = MarkupNode::Display::None;
    if (tag.hasAttribute(u"style"))
        ApplyStyle(tag.attribute(u"style"), node);
    if (IsOneOf(node.name, ContentNeverShown))
        node.display = MarkupNode::Display::None;
    return node;
}

class Builder {
public:
    Builder() {
        MarkupNode root;
        root.name = QStringLiteral("body");
        tree_.nodes.append(root);
        stack_.append(0);
    }

    MarkupTree build(const QList<MarkupToken>& tokens) {
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const MarkupToken& t = tokens[i];
            if (t.kind == MarkupToken::Kind::Text) {
                const auto isTableTag = [&](qsizetype j) {
                    return j >= 0 && j < tokens.size() &&
                           tokens[j].kind != MarkupToken::Kind::Text &&
                           IsOneOf(tokens[j].text, TableTags);
                };
                QString text = t.text;
                DropLayoutBreaks(text, isTableTag(i - 1), isTableTag(i + 1));
                insertText(std::move(text));
            } else {
                while (!(t.kind == MarkupToken::Kind::StartTag ? start(t) : end(t))) {
                }
            }
        }
        return std::move(tree_);
    }

private:
    enum class Mode { Body, Table, TableBody, Row, Cell, Caption };

    QStringView nameAt(qsizetype level) const { return tree_.nodes[stack_[level]].name; }
    QStringView current() const { return nameAt(stack_.size() - 1); }

    Mode mode() const {
        for (qsizetype level = stack_.size() - 1; level > 0; --level) {
            const QStringView n = nameAt(level);
            if (n == u"td" || n == u"th")
                return Mode::Cell;
            if (n == u"caption")
                return Mode::Caption;
            if (n == u"tr")
                return Mode::Row;
            if (IsOneOf(n, Sections))
                return Mode::TableBody;
            if (n == u"table")
                return Mode::Table;
            if (n == u"template")
                return Mode::Body;
        }
        return Mode::Body;
    }

    bool inScope(QStringView name, Names ends, Names moreEnds = {}) const {
        for (qsizetype level = stack_.size() - 1; level > 0; --level) {
            const QStringView n = nameAt(level);
            if (n == name)
                return true;
            if (IsOneOf(n, ends) || IsOneOf(n, moreEnds))
                return false;
        }
        return false;
    }
    bool inScope(QStringView name) const { return inScope(name, ScopeEnds); }
    qsizetype levelOf(QStringView name) const {
        qsizetype level = stack_.size() - 1;
        while (level > 0 && nameAt(level) != name)
            --level;
        return level;
    }
    bool inTableScope(QStringView name) const { return inScope(name, TableScopeEnds); }

    void pop() {
        if (stack_.size() > 1)
            stack_.removeLast();
    }
    // Closes the open elements down to and with the nearest one of that name.
    void popThrough(Names names) {
        while (stack_.size() > 1) {
            const bool last = IsOneOf(current(), names);
            pop();
            if (last)
                return;
        }
    }
    void popThrough(QStringView name) {
        while (stack_.size() > 1) {
            const bool last = current() == name;
            pop();
            if (last)
                return;
        }
    }
    void impliedEnds(QStringView except = {}) {
        while (stack_.size() > 1 && IsOneOf(current(), ImpliedEnds) && current() != except)
            pop();
    }
    // Back to the table, section or row itself: what a browser closes before
    // it adds a section, a row or a cell.
    void clearBackTo(Names context) {
        while (stack_.size() > 1 && !IsOneOf(current(), context) && current() != u"template")
            pop();
    }
    void closeP() {
        if (inScope(u"p", ScopeEnds, {u"button"})) {
            impliedEnds(u"p");
            popThrough(u"p");
        }
    }

    // The place a new node goes: the open element, or just before the table
    // when that element is part of a table's structure and the node is not.
    void insert(MarkupNode node, bool push) {
        const int index = int(tree_.nodes.size());
        int parent = stack_.last();
        qsizetype at = -1;
        if (IsOneOf(current(), TableStructure) &&
            !IsOneOf(node.name, {u"caption", u"tbody", u"thead", u"tfoot", u"tr", u"td", u"th"})) {
            for (qsizetype level = stack_.size() - 1; level > 0; --level) {
                if (nameAt(level) != u"table")
                    continue;
                const int table = stack_[level];
                parent = tree_.nodes[table].parent;
                at = tree_.nodes[parent].children.indexOf(table);
                break;
            }
        }
        node.parent = parent;
        tree_.nodes.append(std::move(node));
        QList<int>& siblings = tree_.nodes[parent].children;
        if (at < 0)
            siblings.append(index);
        else
            siblings.insert(at, index);
        if (push)
            stack_.append(index);
    }
    void insertElement(const MarkupToken& tag) {
        MarkupNode node = ElementFor(tag);
        const bool push = !IsOneOf(node.name, Void);
        insert(std::move(node), push);
    }
    void insertElement(const char16_t* name) {
        MarkupToken tag;
        tag.kind = MarkupToken::Kind::StartTag;
        tag.text = QString::fromUtf16(name);
        insertElement(tag);
    }

    void insertText(QString text) {
        if (text.isEmpty())
            return;
        // Blanks between the tags of a table make nothing in a browser.
        if (IsOneOf(current(), TableStructure) && AllBlank(text))
            return;
        MarkupNode node;
        node.text = std::move(text);
        insert(std::move(node), false);
    }

    // Each returns false when the tag is to be taken again, in the state it
    // has left.
    bool start(const MarkupToken& t) {
        const QStringView n = t.text;
        switch (mode()) {
        case Mode::Table:
        case Mode::TableBody:
        case Mode::Row:
            return startInTable(t);
        case Mode::Cell:
            if (IsOneOf(n, {u"caption", u"col", u"colgroup", u"tbody", u"td", u"tfoot", u"th",
                            u"thead", u"tr"})) {
                if (!inTableScope(u"td") && !inTableScope(u"th"))
                    return true;
                impliedEnds();
                popThrough({u"td", u"th"});
                return false;
            }
            break;
        case Mode::Caption:
            if (IsOneOf(n, {u"caption", u"col", u"colgroup", u"tbody", u"td", u"tfoot", u"th",
                            u"thead", u"tr"})) {
                if (!inTableScope(u"caption"))
                    return true;
                popThrough(u"caption");
                return false;
            }
            break;
        case Mode::Body:
            break;
        }
        startInBody(t);
        return true;
    }

    bool startInTable(const MarkupToken& t) {
        const QStringView n = t.text;
        const Mode m = mode();
        if (n == u"caption" || n == u"colgroup" || n == u"col" || IsOneOf(n, Sections)) {
            if (m == Mode::Row) {
                popRow();
                return false;
            }
            if (m == Mode::TableBody) {
                clearBackTo(Sections);
                pop();
                return false;
            }
            clearBackTo({u"table"});
            if (n == u"caption" || IsOneOf(n, Sections))
                insertElement(t);
            return true; // columns show nothing
        }
        if (n == u"tr") {
            if (m == Mode::Row) {
                popRow();
                return false;
            }
            if (m == Mode::Table) {
                clearBackTo({u"table"});
                insertElement(u"tbody");
                return false;
            }
            clearBackTo(Sections);
            insertElement(t);
            return true;
        }
        if (n == u"td" || n == u"th") {
            if (m == Mode::Table) {
                clearBackTo({u"table"});
                insertElement(u"tbody");
                return false;
            }
            if (m == Mode::TableBody) {
                clearBackTo(Sections);
                insertElement(u"tr");
                return false;
            }
            clearBackTo({u"tr"});
            insertElement(t);
            return true;
        }
        if (n == u"table") {
            if (!inTableScope(u"table"))
                return true;
            popThrough(u"table");
            return false; // a table typed in a table's structure follows it
        }
        if (n == u"style" || n == u"script" || n == u"template" || n == u"input" || n == u"form") {
            // Shows nothing, wherever it stands.
            MarkupNode node = ElementFor(t);
            node.display = MarkupNode::Display::None;
            if (n == u"input" || n == u"form")
                return true;
            tree_.nodes.append(node);
            const int index = int(tree_.nodes.size()) - 1;
            tree_.nodes[index].parent = stack_.last();
            tree_.nodes[stack_.last()].children.append(index);
            stack_.append(index);
            return true;
        }
        startInBody(t); // goes before the table
        return true;
    }

    void popRow() {
        clearBackTo({u"tr"});
        pop();
    }

    void startInBody(const MarkupToken& t) {
        const QStringView n = t.text;
        if (IsOneOf(n, {u"html", u"body", u"head", u"frameset", u"caption", u"col", u"colgroup",
                        u"tbody", u"td", u"tfoot", u"th", u"thead", u"tr"}))
            return; // as a browser ignores them inside a page's body
        if (IsOneOf(n, ClosesP))
            closeP();
        if (IsOneOf(n, Headings) && IsOneOf(current(), Headings)) {
            pop();
        } else if (n == u"li") {
            closeListItem({u"li"});
        } else if (n == u"dd" || n == u"dt") {
            closeListItem({u"dd", u"dt"});
        } else if (n == u"a" && inScope(u"a")) {
            endFormatting(u"a"); // a link typed inside a link ends the first
            if (inScope(u"a"))
                stack_.removeAt(levelOf(u"a"));
        } else if (n == u"button" && inScope(u"button")) {
            impliedEnds();
            popThrough(u"button");
        } else if (n == u"option" || n == u"optgroup") {
            if (current() == u"option")
                pop();
        } else if (n == u"rb" || n == u"rtc") {
            if (inScope(u"ruby"))
                impliedEnds();
        } else if (n == u"rp" || n == u"rt") {
            if (inScope(u"ruby"))
                impliedEnds(u"rtc");
        }
        insertElement(t);
    }

    void closeListItem(Names names) {
        for (qsizetype level = stack_.size() - 1; level > 0; --level) {
            const QStringView n = nameAt(level);
            if (IsOneOf(n, names)) {
                impliedEnds(n);
                popThrough(n.toString());
                break;
            }
            if (IsOneOf(n, Special) && !IsOneOf(n, {u"address", u"div", u"p"}))
                break;
        }
    }

    bool end(const MarkupToken& t) {
        const QStringView n = t.text;
        const Mode m = mode();
        if (m == Mode::Table || m == Mode::TableBody || m == Mode::Row) {
            if (n == u"table") {
                if (inTableScope(u"table"))
                    popThrough(u"table");
                return true;
            }
            if (IsOneOf(n, Sections)) {
                if (!inTableScope(n))
                    return true;
                if (m == Mode::Row) {
                    popRow();
                    return false;
                }
                if (m == Mode::TableBody) {
                    clearBackTo(Sections);
                    pop();
                }
                return true;
            }
            if (n == u"tr") {
                if (m == Mode::Row)
                    popRow();
                return true;
            }
            if (IsOneOf(n, {u"body", u"caption", u"col", u"colgroup", u"html", u"td", u"th"}))
                return true;
        } else if (m == Mode::Cell) {
            if (n == u"td" || n == u"th") {
                if (inTableScope(n)) {
                    impliedEnds();
                    popThrough(n.toString());
                }
                return true;
            }
            if (IsOneOf(n, {u"body", u"caption", u"col", u"colgroup", u"html"}))
                return true;
            if (IsOneOf(n, {u"table", u"tbody", u"tfoot", u"thead", u"tr"})) {
                if (!inTableScope(n))
                    return true;
                impliedEnds();
                popThrough({u"td", u"th"});
                return false;
            }
        } else if (m == Mode::Caption) {
            if (n == u"caption" || n == u"table") {
                if (!inTableScope(u"caption"))
                    return true;
                popThrough(u"caption");
                return n == u"caption";
            }
            if (IsOneOf(n, {u"body", u"col", u"colgroup", u"html", u"tbody", u"td", u"tfoot", u"th",
                            u"thead", u"tr"}))
                return true;
        }
        endInBody(t);
        return true;
    }

    void endInBody(const MarkupToken& t) {
        const QStringView n = t.text;
        if (n == u"body" || n == u"html")
            return;
        if (n == u"br") {
            MarkupToken br;
            br.kind = MarkupToken::Kind::StartTag;
            br.text = QStringLiteral("br");
            startInBody(br);
            return;
        }
        if (n == u"p") {
            if (!inScope(u"p", ScopeEnds, {u"button"})) {
                insertElement(u"p"); // "</p>" alone makes an empty paragraph
                pop();
                return;
            }
            impliedEnds(u"p");
            popThrough(u"p");
            return;
        }
        if (n == u"li") {
            if (inScope(u"li", ScopeEnds, {u"ol", u"ul"})) {
                impliedEnds(u"li");
                popThrough(u"li");
            }
            return;
        }
        if (n == u"dd" || n == u"dt") {
            if (inScope(n)) {
                impliedEnds(n);
                popThrough(n.toString());
            }
            return;
        }
        if (IsOneOf(n, Headings)) {
            if (std::any_of(Headings.begin(), Headings.end(),
                            [&](const char16_t* h) { return inScope(QStringView(h)); })) {
                impliedEnds();
                popThrough(Headings);
            }
            return;
        }
        if (IsOneOf(n, Formatting)) {
            endFormatting(n);
            return;
        }
        if (IsOneOf(n, BlockEnds)) {
            if (inScope(n)) {
                impliedEnds();
                popThrough(n.toString());
            }
            return;
        }
        for (qsizetype level = stack_.size() - 1; level > 0; --level) {
            const QStringView open = nameAt(level);
            if (open == n) {
                impliedEnds(n);
                popThrough(n.toString());
                return;
            }
            if (IsOneOf(open, Special))
                return;
        }
    }

    // </b> and the like. The blocks opened inside it stay open, each moved
    // into the one before it and the first to the element around the closed
    // one, as a browser moves them; other elements opened inside it close.
    void endFormatting(QStringView n) {
        if (!inScope(n))
            return;
        const qsizetype level = levelOf(n);
        QList<int> kept = stack_.first(level);
        int parent = kept.last();
        for (qsizetype above = level + 1; above < stack_.size(); ++above) {
            const int block = stack_[above];
            if (!IsOneOf(nameAt(above), Special))
                continue;
            MarkupNode& moved = tree_.nodes[block];
            if (moved.parent != parent) {
                tree_.nodes[moved.parent].children.removeOne(block);
                tree_.nodes[parent].children.append(block);
                moved.parent = parent;
            }
            kept.append(block);
            parent = block;
        }
        stack_ = kept;
    }

    MarkupTree tree_;
    QList<int> stack_; // the open elements, the root first
};

} // namespace

MarkupTree BuildMarkupTree(const QList<MarkupToken>& tokens) {
    return Builder().build(tokens);
}
