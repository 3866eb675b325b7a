/*
 * Collects a report as a list of blocks and draws it down the pages of a paged device. The
 * Document builders append blocks; paint() hands them in order to a Flow, which keeps the height
 * reached on the current page and turns the page when a piece does not fit. Each block is passed
 * with the one after it, so that a heading can ask for room for both. writePdf() and print()
 * differ in the device they set up and in how they report failure, and share paint() for the
 * layout.
 */
#include "teacher/results/report.h"

#include "teacher/results/charts.h"

#include "platform/ioerror.h"
#include "platform/safefile.h"

#include <QBuffer>
#include <QChart>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace report {

// The builders append one block and return the document, so calls can be chained. The values in
// braces follow the order of Block's members: kind, text, table, chart, aspect. This one adds a
// line to the page and leaves `title`, the document's name, alone.
Document &Document::title1(const QString &text)
{
    blocks.append(Block{Block::Title, text, {}, {}, 0});
    return *this;
}

Document &Document::heading(const QString &text)
{
    blocks.append(Block{Block::Heading, text, {}, {}, 0});
    return *this;
}

Document &Document::text(const QString &text)
{
    blocks.append(Block{Block::Text, text, {}, {}, 0});
    return *this;
}

Document &Document::note(const QString &text)
{
    blocks.append(Block{Block::Note, text, {}, {}, 0});
    return *this;
}

// `make` is kept and called when the document is drawn, possibly several times and long after the
// caller has returned, so it must own what it uses: capture by value, not by reference.
Document &Document::chart(std::function<std::unique_ptr<QChart>()> make, qreal aspect)
{
    blocks.append(Block{Block::Chart, {}, {}, std::move(make), aspect});
    return *this;
}

Document &Document::table(Table t)
{
    blocks.append(Block{Block::TableBlock, {}, std::move(t), {}, 0});
    return *this;
}

Document &Document::pageBreak()
{
    blocks.append(Block{Block::PageBreak, {}, {}, {}, 0});
    return *this;
}

namespace {

const QString family = QStringLiteral("DejaVu Sans");

// Draws the blocks down the pages, a new page whenever the next piece does not fit.
class Flow
{
public:
    // Lengths are in the device's own units, read once here, so the page size, margins and
    // resolution must be set before and stay the same for all pages.
    Flow(QPagedPaintDevice &device, QPainter &painter)
        : m_device(device)
        , m_painter(painter)
        , m_dpi(device.logicalDpiY())
        , m_width(device.width())
        , m_title(family, 15, QFont::Bold)
        , m_heading(family, 12, QFont::Bold)
        , m_body(family, 9)
        , m_bold(family, 9, QFont::Bold)
        , m_note(family, 7.5)
    {
        // Two note lines stay free at the foot: the page number takes the lower one, the other is
        // a gap. On a page 3000 high with note lines of 30 the content ends at 2940 and the
        // number's line starts at 2970.
        m_bottom = device.height() - lineHeight(m_note) * 2;
    }

    int finish()
    {
        // newPage() numbers the page it leaves, so the last page gets its number here. Call this
        // once, after the last block; a document without blocks still counts as one page.
        footer();
        return m_page;
    }

    void block(const Block &b, const Block *next)
    {
        switch (b.kind) {
        case Block::Title:
            paragraph(b.text, m_title, lineHeight(m_body) * 0.4);
            break;
        case Block::Heading:
            // The room is asked for before the gap is added, because a page turn sets m_y to 0 and
            // a heading at the top of a page takes no gap above it.
            room(lineHeight(m_heading) * 1.5 + neededAfterHeading(next));
            m_y += m_y > 0 ? lineHeight(m_body) * 0.6 : 0;
            paragraph(b.text, m_heading, lineHeight(m_body) * 0.3);
            break;
        case Block::Text:
            paragraph(b.text, m_body, lineHeight(m_body) * 0.25);
            break;
        case Block::Note:
            paragraph(b.text, m_note, lineHeight(m_body) * 0.3);
            break;
        case Block::Chart:
            chart(b);
            break;
        case Block::TableBlock:
            table(b.table);
            break;
        case Block::PageBreak:
            // Nothing happens on a page still empty, so a break right after a page turn, or two
            // breaks in a row, leave no blank page.
            if (m_y > 0)
                newPage();
            break;
        }
    }

private:
    qreal mm(qreal millimetres) const { return millimetres * m_dpi / 25.4; }
    qreal lineHeight(const QFont &font) const { return QFontMetricsF(font, &m_device).lineSpacing(); }
    qreal rowHeight() const { return lineHeight(m_body) * 1.45; }

    // The height by the proportions, but at most 0.6 of the usable page: 2000 wide at aspect 0.42
    // gives 840, while at aspect 1 a page with m_bottom 2800 holds it to 1680.
    qreal chartHeight(const Block &b) const { return std::min(m_width * b.aspect, m_bottom * 0.6); }

    qreal neededAfterHeading(const Block *next) const
    {
        if (!next)
            return 0;
        // Three quarters is the least that chart() shrinks a chart to before it turns the page.
        if (next->kind == Block::Chart)
            return chartHeight(*next) * 0.75;
        if (next->kind == Block::TableBlock)
            return rowHeight() * 4;
        return lineHeight(m_body) * 3;
    }

    void room(qreal height)
    {
        // On an empty page the height is not checked: a piece taller than a page would not fit on
        // the next one either, so it is drawn where it is.
        if (m_y > 0 && m_y + height > m_bottom)
            newPage();
    }

    void newPage()
    {
        // The footer goes first: after m_device.newPage() the painter draws on the new page, and
        // m_page must still be the number of the page being left.
        footer();
        m_device.newPage();
        ++m_page;
        m_y = 0;
    }

    void footer()
    {
        // The note font stays set on the painter afterwards, so whatever may turn the page has to
        // come before the caller sets its own font.
        m_painter.setFont(m_note);
        m_painter.setPen(QColor(0x60, 0x60, 0x60));
        const qreal h = lineHeight(m_note);
        m_painter.drawText(QRectF(0, m_device.height() - h, m_width, h), Qt::AlignRight | Qt::AlignBottom,
                           QStringLiteral("Страница %1").arg(m_page));
        m_painter.setPen(Qt::black);
    }

    qreal wrappedHeight(const QString &text, const QFont &font, qreal width) const
    {
        // The rectangle is practically endless downwards, so the width alone decides the wrapping
        // and the height returned is that of the whole text.
        return QFontMetricsF(font, &m_device).boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
    }

    void paragraph(const QString &text, const QFont &font, qreal after)
    {
        const qreal height = wrappedHeight(text, font, m_width);
        // A paragraph is not split: it moves whole to the next page when it does not fit. The gap
        // `after` is left out of this check; if it carries m_y past m_bottom, the next piece
        // simply starts a new page.
        room(height);
        m_painter.setFont(font);
        m_painter.drawText(QRectF(0, m_y, m_width, height), Qt::TextWordWrap, text);
        m_y += height + after;
    }

    void chart(const Block &b)
    {
        qreal height = chartHeight(b);
        // A little smaller rather than half a page left empty.
        if (m_y > 0 && m_y + height > m_bottom) {
            // For a height of 800 with 650 left, 650 is at least 600, so the chart is drawn 650
            // high; with 500 left it goes to a new page at its full 800.
            if (m_bottom - m_y >= height * 0.75)
                height = m_bottom - m_y;
            else
                newPage();
        }
        charts::paint(b.chart(), m_painter, QRectF(0, m_y, m_width, height), m_dpi);
        m_y += height + lineHeight(m_body) * 0.5;
    }

    // Each column as wide as its header and its longest cell need; the columns of figures keep
    // that, the text columns share what is left by their shares (cut with "…" where it is short).
    QList<qreal> columnWidths(const Table &t) const
    {
        const qreal pad = mm(1);
        // The floor keeps the sums of shares above zero, so text columns whose shares are all 0 do
        // not lead to a division by zero below.
        const auto share = [&t](qsizetype i) { return std::max<qreal>(t.shares.value(i), 0.001); };
        const QFontMetricsF head(m_bold, &m_device), body(m_body, &m_device);
        QList<qreal> need;
        // `shares` sets the number of columns: a column without an entry there is not drawn. A
        // header or a row that is too short counts as empty text, since value() returns a default.
        for (qsizetype i = 0; i < t.shares.size(); ++i) {
            qreal w = head.horizontalAdvance(t.header.value(i));
            for (const QStringList &row : t.rows)
                w = std::max(w, body.horizontalAdvance(row.value(i)));
            need.append(w + 2 * pad + mm(0.5));
        }
        qreal fixed = 0, shares = 0, wanted = 0;
        for (qsizetype i = 0; i < need.size(); ++i) {
            if (t.rightAligned.contains(int(i)))
                fixed += need.at(i);
            else {
                shares += share(i);
                wanted += need.at(i);
            }
        }
        // The text columns get at least 0.3 of the page even when the figures leave less. On a
        // width of 1000 with 800 of figures they get 300, and the 1100 in all is scaled back at
        // the end.
        const qreal left = std::max(m_width - fixed, m_width * 0.3);
        QList<qreal> widths = need;
        if (wanted <= left) {
            // Room for all: the rest shared out by the shares.
            for (qsizetype i = 0; i < need.size(); ++i) {
                if (!t.rightAligned.contains(int(i)))
                    widths[i] = need.at(i) + (left - wanted) * share(i) / shares;
            }
        } else {
            // Too little: a column that needs less than its share keeps what it needs, the others
            // share the rest.
            QList<int> open;
            for (qsizetype i = 0; i < need.size(); ++i) {
                if (!t.rightAligned.contains(int(i)))
                    open.append(int(i));
            }
            qreal rest = left;
            // Every round settles one column and starts again, because what it leaves over raises
            // the portions of the others. With 600 to share, equal shares and needs of 100, 250
            // and 500: the first takes 100, the other two may have 250 each, the second settles at
            // 250 and the third is cut to 250. The round that settles none sets the remaining
            // widths and ends the loop.
            for (bool settled = true; settled && !open.isEmpty();) {
                settled = false;
                qreal openShares = 0;
                for (int i : open)
                    openShares += share(i);
                for (int i : open) {
                    if (need.at(i) <= rest * share(i) / openShares) {
                        rest -= need.at(i);
                        open.removeOne(i);
                        settled = true;
                        // The list being walked has just changed, so the walk must stop here.
                        break;
                    }
                }
                if (!settled) {
                    for (int i : open)
                        widths[i] = rest * share(i) / openShares;
                }
            }
        }
        // Figures that need more than the page has are narrowed alike.
        qreal sum = 0;
        for (qreal w : widths)
            sum += w;
        if (sum > m_width) {
            for (qreal &w : widths)
                w *= m_width / sum;
        }
        return widths;
    }

    // The titles wrap, so the header is as high as its tallest title and may exceed one row. It
    // does not check the room left; table() does so before calling it.
    void header(const Table &t, const QList<qreal> &widths)
    {
        const qreal pad = mm(1);
        qreal height = rowHeight();
        for (qsizetype i = 0; i < widths.size() && i < t.header.size(); ++i)
            height = std::max(height, wrappedHeight(t.header.at(i), m_bold, widths.at(i) - 2 * pad) + lineHeight(m_body) * 0.45);
        m_painter.fillRect(QRectF(0, m_y, m_width, height), QColor(0xEC, 0xEC, 0xEC));
        m_painter.setFont(m_bold);
        qreal x = 0;
        for (qsizetype i = 0; i < widths.size() && i < t.header.size(); ++i) {
            const int align = (t.rightAligned.contains(int(i)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            m_painter.drawText(QRectF(x + pad, m_y, widths.at(i) - 2 * pad, height), align | Qt::TextWordWrap, t.header.at(i));
            x += widths.at(i);
        }
        m_y += height;
        m_painter.setPen(QPen(Qt::black, mm(0.25)));
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        m_painter.setPen(Qt::black);
    }

    void table(const Table &t)
    {
        const QList<qreal> widths = columnWidths(t);
        const qreal row = rowHeight();
        const qreal pad = mm(1);
        // Keeps the header together with its first rows: two row heights for the header and up to
        // three for rows, so 3 for a table of one row and 5 for a table of ten.
        room(row * (2 + std::min<qsizetype>(3, t.rows.size())));
        header(t, widths);
        const QFontMetricsF metrics(m_body, &m_device);
        for (qsizetype r = 0; r < t.rows.size(); ++r) {
            if (m_y + row > m_bottom) {
                newPage();
                header(t, widths);
            }
            const bool grey = t.greyed.contains(int(r));
            // Font and pen are set anew for each row, since a page turn, the header and the line
            // under the previous row change them.
            m_painter.setFont(m_body);
            m_painter.setPen(grey ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
            const QStringList &cells = t.rows.at(r);
            qreal x = 0;
            for (qsizetype i = 0; i < widths.size() && i < cells.size(); ++i) {
                const int align = (t.rightAligned.contains(int(i)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
                const qreal w = widths.at(i) - 2 * pad;
                // A cell stays on one line, cut to the same width it is drawn in, which keeps all
                // rows equally high.
                m_painter.drawText(QRectF(x + pad, m_y, w, row), align, metrics.elidedText(cells.at(i), Qt::ElideRight, w));
                x += widths.at(i);
            }
            m_y += row;
            m_painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), mm(0.15)));
            m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        }
        m_painter.setPen(Qt::black);
        m_y += lineHeight(m_body) * 0.3;
        if (!t.legend.isEmpty())
            paragraph(t.legend, m_note, 0);
        m_y += lineHeight(m_body) * 0.6;
    }

    QPagedPaintDevice &m_device;
    QPainter &m_painter;
    qreal m_dpi;
    qreal m_width;
    qreal m_bottom = 0;
    QFont m_title, m_heading, m_body, m_bold, m_note;
    // How far down the page is filled; 0 means that nothing is on it yet, which room(), the
    // headings and the page breaks rely on.
    qreal m_y = 0;
    int m_page = 1;
};

// Left, top, right and bottom in millimetres, shared by the PDF and the printer.
const QMarginsF margins(15, 15, 15, 12);

} // namespace

int paint(const Document &doc, QPagedPaintDevice &device, QPainter &painter)
{
    Flow flow(device, painter);
    for (qsizetype i = 0; i < doc.blocks.size(); ++i)
        flow.block(doc.blocks.at(i), i + 1 < doc.blocks.size() ? &doc.blocks.at(i + 1) : nullptr);
    return flow.finish();
}

bool writePdf(const Document &doc, const QString &path, QString *error)
{
    // The whole report is made in memory first: the file on disk is replaced only by a whole
    // report, and only once every byte of it is there.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    {
        // The painter and the writer live in this inner block, so both are gone, and the PDF
        // complete in the buffer, before its bytes are read. The page and the resolution are set
        // before begin(), as Flow measures the device right after it.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(margins, QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("velgo-teacher"));
        QPainter painter;
        if (painter.begin(&writer)) {
            paint(doc, writer, painter);
            made = painter.end();
        }
    }
    if (!made) {
        if (error)
            *error = QStringLiteral("Отчёт не удалось составить: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    try {
        // An AppError becomes false with its message; any other exception passes through to the
        // caller.
        files::writeWholeFile(path, buffer.data());
    } catch (const AppError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

void setUpPrinter(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(margins, QPageLayout::Millimeter);
}

bool print(const Document &doc, QPrinter &printer)
{
    // Set before begin(), which starts the print job.
    printer.setDocName(doc.title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paint(doc, printer, painter);
    return painter.end();
}

} // namespace report
