#include "MarkupText.h"

#include "MarkupNames.h"
#include "MarkupTokens.h"
#include "MarkupTree.h"

#include <algorithm>

namespace {

using Names = MarkupNames;

// Elements laid out as blocks by a browser's own style sheet: each starts
// and ends a line.
constexpr Names BlockElements = {
    u"address",  u"article",    u"aside",     u"blockquote", u"body",   u"caption", u"center",
    u"dd",       u"details",    u"dialog",    u"dir",        u"div",    u"dl",      u"dt",
    u"fieldset", u"figcaption", u"figure",    u"footer",     u"form",   u"h1",      u"h2",
    u"h3",       u"h4",         u"h5",        u"h6",         u"header", u"hgroup",  u"hr",
    u"legend",   u"li",         u"listing",   u"main",       u"menu",   u"nav",     u"ol",
    u"optgroup", u"option",     u"plaintext", u"pre",        u"search", u"section", u"summary",
    u"table",    u"ul",         u"xmp"};

// The text of the tree as a browser's innerText collects it: pieces of
// text, and between them the line breaks that blocks require; required
// breaks next to each other count once (the largest), and none at the start
// or the end.
class Collector {
public:
    explicit Collector(const MarkupTree& tree) : tree_(tree) {}

    QString run() {
        for (int child : tree_.nodes[0].children)
            collect(child, true);
        return out_;
    }

private:
    const MarkupNode& node(int i) const { return tree_.nodes[i]; }

    bool rendered(int i) const { return node(i).display != MarkupNode::Display::None; }

    bool isCell(int i) const {
        const MarkupNode& n = node(i);
        return (n.name == u"td" || n.name == u"th") && n.display != MarkupNode::Display::Block &&
               n.display != MarkupNode::Display::Inline;
    }

    // Whether a cell shown after this one in its row follows.
    bool cellFollows(int cell) const {
        const MarkupNode& n = node(cell);
        if (n.parent < 0 || node(n.parent).name != u"tr")
            return false;
        const QList<int>& row = node(n.parent).children;
        for (qsizetype k = row.indexOf(cell) + 1; k < row.size(); ++k)
            if (isCell(row[k]) && rendered(row[k]))
                return true;
        return false;
    }

    // The rows shown of the table, in order.
    void rowsOf(int at, QList<int>& rows) const {
        for (int child : node(at).children) {
            if (!rendered(child))
                continue;
            if (node(child).name == u"tr")
                rows.append(child);
            else if (IsOneOf(node(child).name, {u"tbody", u"thead", u"tfoot"}))
                rowsOf(child, rows);
        }
    }

    bool rowFollows(int row) const {
        int table = node(row).parent;
        while (table >= 0 && node(table).name != u"table")
            table = node(table).parent;
        if (table < 0)
            return false;
        QList<int> rows;
        rowsOf(table, rows);
        return !rows.isEmpty() && rows.last() != row;
    }

    bool isBlock(int i) const {
        const MarkupNode& n = node(i);
        if (n.display == MarkupNode::Display::Block)
            return true;
        return n.display == MarkupNode::Display::Default && IsOneOf(n.name, BlockElements);
    }

    void collect(int i, bool visible) {
        const MarkupNode& n = node(i);
        if (n.isText()) {
            if (visible)
                text(n.text);
            return;
        }
        if (!rendered(i))
            return;
        if (n.visibility != 0)
            visible = n.visibility > 0;
        const int breaks = n.name == u"p" ? 2 : isBlock(i) ? 1 : 0;
        if (visible)
            require(breaks);
        if (n.name == u"details" && !n.open) {
            // Closed: only its summary shows.
            for (int child : n.children)
                if (node(child).name == u"summary") {
                    collect(child, visible);
                    break;
                }
        } else {
            for (int child : n.children)
                collect(child, visible);
        }
        if (!visible)
            return;
        if (n.name == u"br")
            text(u"\n");
        if (isCell(i) && cellFollows(i))
            text(u"\t");
        if (n.name == u"tr" && n.display == MarkupNode::Display::Default && rowFollows(i))
            text(u"\n");
        require(breaks);
    }

    void text(QStringView s) {
        if (s.isEmpty())
            return;
        if (!out_.isEmpty())
            out_.append(QString(required_, u'\n'));
        required_ = 0;
        for (QChar c : s) {
            if (c == QChar(0xA0))
                c = u' '; // a no-break space copies as a space
            else if (c == u'\r')
                c = u'\n';
            out_.append(c);
        }
    }
    void require(int breaks) { required_ = std::max(required_, breaks); }

    const MarkupTree& tree_;
    QString out_;
    int required_ = 0;
};

} // namespace

QString MarkupToText(const QString& typed) {
    const MarkupTree tree = BuildMarkupTree(TokenizeMarkup(typed));
    const QString out = Collector(tree).run();
    // Line breaks at the two ends go.
    qsizetype begin = 0, end = out.size();
    while (begin < end && out[begin] == u'\n')
        ++begin;
    while (end > begin && out[end - 1] == u'\n')
        --end;
    return out.mid(begin, end - begin);
}
