#include "teacher/results/pdfreport.h"

#include "teacher/results/resultscharts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

bool writePdfReport(const QString &path, const QString &title, const QString &subtitle, const QStringList &header,
                    const QList<QStringList> &rows, const ResultsCharts &charts)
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

    const QRectF page = QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    QFont titleFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    QFont textFont(QStringLiteral("DejaVu Sans"), 9);
    QFont headFont = textFont;
    headFont.setBold(true);

    qreal y = 0;
    painter.setFont(titleFont);
    const qreal titleHeight = QFontMetricsF(titleFont, &writer).height();
    painter.drawText(QRectF(0, y, page.width(), titleHeight), title);
    y += titleHeight * 1.3;
    painter.setFont(textFont);
    const qreal lineHeight = QFontMetricsF(textFont, &writer).height() * 1.25;
    painter.drawText(QRectF(0, y, page.width(), lineHeight), subtitle);
    y += lineHeight * 1.5;

    const qreal chartsHeight = page.width() * 0.9;
    charts.render(painter, QRectF(0, y, page.width(), chartsHeight));
    y += chartsHeight + lineHeight;

    // Date, time, pupil, score: the pupil's name gets the room.
    const QList<qreal> share{0.16, 0.13, 0.57, 0.14};
    auto drawRow = [&](const QStringList &cells, bool head) {
        if (y + lineHeight > page.height()) {
            writer.newPage();
            y = 0;
        }
        painter.setFont(head ? headFont : textFont);
        qreal x = 0;
        for (qsizetype i = 0; i < share.size() && i < cells.size(); ++i) {
            const qreal w = page.width() * share.at(i);
            const Qt::Alignment align = (i == share.size() - 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            const QString text = QFontMetricsF(painter.font(), &writer).elidedText(cells.at(i), Qt::ElideRight, w - 10);
            painter.drawText(QRectF(x, y, w - 10, lineHeight), align, text);
            x += w;
        }
        y += lineHeight;
        if (head)
            painter.drawLine(QPointF(0, y - 2), QPointF(page.width(), y - 2));
    };
    drawRow(header, true);
    for (const QStringList &row : rows)
        drawRow(row, false);
    return painter.end() && file.commit();
}
