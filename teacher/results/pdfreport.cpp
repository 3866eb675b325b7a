#include "teacher/results/pdfreport.h"

#include "teacher/results/resultscharts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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
    qreal &y() { return m_y; }

    void room(qreal height)
    {
        if (m_y + height > m_page.height() && m_y > 0) {
            m_writer.newPage();
            m_y = 0;
        }
    }

    void text(const QString &line, const QFont &font)
    {
        room(m_lineHeight);
        m_painter.setFont(font);
        m_painter.drawText(QRectF(0, m_y, width(), m_lineHeight), line);
        m_y += m_lineHeight;
    }

    void table(const ReportTable &t)
    {
        if (!t.caption.isEmpty()) {
            room(m_lineHeight * 3);
            text(t.caption, m_head);
        }
        if (t.chart) {
            const qreal height = width() * 0.45;
            room(height);
            t.chart(m_painter, QRectF(0, m_y, width(), height));
            m_y += height + m_lineHeight;
        }
        row(t, t.header, true);
        for (const QStringList &cells : t.rows)
            row(t, cells, false);
        m_y += m_lineHeight;
    }

private:
    void row(const ReportTable &t, const QStringList &cells, bool head)
    {
        room(m_lineHeight);
        m_painter.setFont(head ? m_head : m_text);
        qreal x = 0;
        for (qsizetype i = 0; i < t.shares.size() && i < cells.size(); ++i) {
            const qreal w = width() * t.shares.at(i);
            const Qt::Alignment align = (t.rightAligned.contains(int(i)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            const QString shown = QFontMetricsF(m_painter.font(), &m_writer).elidedText(cells.at(i), Qt::ElideRight, w - 10);
            m_painter.drawText(QRectF(x, m_y, w - 10, m_lineHeight), align, shown);
            x += w;
        }
        m_y += m_lineHeight;
        if (head)
            m_painter.drawLine(QPointF(0, m_y - 2), QPointF(width(), m_y - 2));
    }

    QPdfWriter &m_writer;
    QPainter &m_painter;
    QRectF m_page;
    QFont m_text;
    QFont m_head;
    qreal m_lineHeight;
    qreal m_y = 0;
};

} // namespace

bool writePdfReport(const QString &path, const QString &title, const QString &subtitle, const QList<ReportTable> &tables,
                    const ResultsCharts &charts)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(150);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("velgo-teacher"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;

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
    return painter.end() && file.commit();
}
