/*
 * Lays the report out from top to bottom on A4 pages and saves it as one PDF. writePdfReport draws
 * the title, subtitle and charts, then hands each table to PageFlow, which keeps one running
 * height, m_y, and starts a page when a piece would cross the bottom edge. Sizes are in the
 * writer's device units, so page size, margins and resolution have to be set before PageFlow
 * measures anything. The file on disk is touched only after painting has ended.
 */
#include "teacher/results/pdfreport.h"

#include "teacher/results/resultscharts.h"

#include "platform/safefile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

// Draws down the pages of `writer`, a new page whenever the next piece does not fit.
class PageFlow
{
public:
    PageFlow(QPdfWriter &writer, QPainter &painter)
        : m_writer(writer)
        , m_painter(painter)
        , m_page(QPointF(0, 0), QSizeF(writer.width(), writer.height()))
        , m_text(QStringLiteral("DejaVu Sans"), 9)
        , m_head(m_text)
        , m_lineHeight(QFontMetricsF(m_text, &writer).height() * 1.25)
    {
        m_head.setBold(true);
    }

    qreal width() const { return m_page.width(); }
    qreal lineHeight() const { return m_lineHeight; }
    // A reference, so that writePdfReport can move the position past the title and charts it draws
    // itself.
    qreal &y() { return m_y; }

    void room(qreal height)
    {
        // At the top of a page a piece stays even when it is taller than the page: a new page
        // would give no more room and leave this one blank.
        if (m_y + height > m_page.height() && m_y > 0) {
            m_writer.newPage();
            m_y = 0;
        }
    }

    // A paragraph, wrapped to the page's width.
    void text(const QString &line, const QFont &font)
    {
        const qreal height = linesOf(line, font, width()) * m_lineHeight;
        room(height);
        m_painter.setFont(font);
        m_painter.drawText(QRectF(0, m_y, width(), height), Qt::TextWordWrap, line);
        m_y += height;
    }

    void table(const ReportTable &t)
    {
        // The caption stays with what follows it: the chart, or the header and a first row.
        const qreal chartHeight = t.chart ? width() * 0.45 : 0;
        // The last three lines are for the header, a first row and one to spare. At a width of
        // 1000, a table with caption and chart asks for 450 plus five line heights.
        room((t.caption.isEmpty() ? 0 : m_lineHeight) + (t.chart ? chartHeight + m_lineHeight : 0) + m_lineHeight * 3);
        if (!t.caption.isEmpty())
            text(t.caption, m_head);
        if (t.chart) {
            t.chart(m_painter, QRectF(0, m_y, width(), chartHeight));
            m_y += chartHeight + m_lineHeight;
        }
        row(t, t.header, true);
        for (const QStringList &cells : t.rows)
            row(t, cells, false);
        m_y += m_lineHeight;
    }

private:
    int linesOf(const QString &text, const QFont &font, qreal w) const
    {
        const QRectF needed = QFontMetricsF(font, &m_writer).boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap, text);
        // Divided by the bare font height, as m_lineHeight holds a quarter more for spacing.
        // Taking off 0.01 keeps rounding noise from adding a line: 2.004 gives 2, while 2.5 still
        // gives 3. Empty text counts as one line.
        return std::max(1, int(std::ceil(needed.height() / QFontMetricsF(font, &m_writer).height() - 0.01)));
    }

    // A row of cells; a header's names are wrapped to their columns, a cell's text is cut to its width.
    void row(const ReportTable &t, const QStringList &cells, bool head)
    {
        const QFontMetricsF metrics(head ? m_head : m_text, &m_writer);
        int lines = 1;
        // Runs for a header only, where the name needing the most lines sets the height of the
        // whole row.
        for (qsizetype i = 0; head && i < t.shares.size() && i < cells.size(); ++i)
            lines = std::max(lines, linesOf(cells.at(i), m_head, width() * t.shares.at(i) - 10));
        const qreal height = m_lineHeight * lines;
        room(height);
        m_painter.setFont(head ? m_head : m_text);
        qreal x = 0;
        // Stops at the shorter of shares and cells, so a short row leaves its last columns empty.
        // At a width of 1000 a share of 0.2 gives a column of 200: 190 for the text and 10 as the
        // gap to the next.
        for (qsizetype i = 0; i < t.shares.size() && i < cells.size(); ++i) {
            const qreal w = width() * t.shares.at(i);
            const int align = (t.rightAligned.contains(int(i)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
            const QRectF cell(x, m_y, w - 10, height);
            if (head)
                m_painter.drawText(cell, align | Qt::TextWordWrap, cells.at(i));
            else
                m_painter.drawText(cell, align, metrics.elidedText(cells.at(i), Qt::ElideRight, w - 10));
            x += w;
        }
        m_y += height;
        if (head)
            m_painter.drawLine(QPointF(0, m_y - 2), QPointF(width(), m_y - 2));
    }

    QPdfWriter &m_writer;
    QPainter &m_painter;
    QRectF m_page;
    // Stands before m_head and m_lineHeight because members are initialised in this order and both
    // are made from it.
    QFont m_text;
    QFont m_head;
    qreal m_lineHeight;
    qreal m_y = 0;
};

} // namespace

bool writePdfReport(const QString &path, const QString &title, const QString &subtitle, const QList<ReportTable> &tables,
                    const ResultsCharts &charts, QString *error)
{
    // The report is made in memory and written in one piece, so a full disk leaves no half of it.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(150);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("velgo-teacher"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Отчёт не удалось составить: %1").arg(path);
        return false;
    }

    PageFlow flow(writer, painter);
    const QFont titleFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    const qreal titleHeight = QFontMetricsF(titleFont, &writer).height();
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, 0, flow.width(), titleHeight), title);
    flow.y() = titleHeight * 1.3;
    flow.text(subtitle, QFont(QStringLiteral("DejaVu Sans"), 9));
    flow.y() += flow.lineHeight() * 0.5;

    const qreal chartsHeight = flow.width() * 0.9;
    charts.render(painter, QRectF(0, flow.y(), flow.width(), chartsHeight));
    flow.y() += chartsHeight + flow.lineHeight();

    for (const ReportTable &t : tables)
        flow.table(t);
    // Ending the painter completes the PDF in the buffer, so file.data() is whole only after this.
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("Отчёт не удалось составить: %1").arg(path);
        return false;
    }
    try {
        files::writeWholeFile(path, file.data());
    } catch (const AppError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}
