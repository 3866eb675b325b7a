// A report as a list of blocks (headings, paragraphs, charts, tables, page breaks), laid out down
// the pages of any paged device: a PDF file, the print preview, a printer. One layout for all
// three: a chart keeps the width of the page and its proportions (shrunk a little rather than
// leaving half a page empty), a table breaks between rows with its header again at the top of
// the next page, a heading stays with what follows it, each page gets its number.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QChart;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

struct Table
{
    QStringList header;        // short names, each fitting its column (see `legend`)
    QList<QStringList> rows;
    QList<qreal> shares;       // each column's share of the page width
    QList<int> rightAligned;   // the columns of figures
    QList<int> greyed;         // rows shown grey (exercises left unfinished)
    QString legend;            // what the short names stand for, under the table
};

struct Block
{
    enum Kind { Title, Heading, Text, Note, Chart, TableBlock, PageBreak };
    Kind kind = Text;
    QString text;
    Table table;
    std::function<std::unique_ptr<QChart>()> chart; // makes the chart anew for each drawing
    qreal aspect = 0.5;                             // a chart's height over its width
};

struct Document
{
    QString title; // the document's name (PDF title, print job)
    QList<Block> blocks;

    Document &title1(const QString &text);
    Document &heading(const QString &text);
    Document &text(const QString &text);
    Document &note(const QString &text);
    Document &chart(std::function<std::unique_ptr<QChart>()> make, qreal aspect);
    Document &table(Table t);
    Document &pageBreak();
};

// Lays `doc` out on `device` (its page layout as set) through `painter`, begun on it.
// Returns the number of pages.
int paint(const Document &doc, QPagedPaintDevice &device, QPainter &painter);

// The PDF file `path` (A4, put in place whole once every byte is on the disk); false, with why in
// `error` and the old file as it was, when it cannot be made or written.
bool writePdf(const Document &doc, const QString &path, QString *error = nullptr);
// To `printer` as it is set up (its page size, margins, resolution); false when it cannot print.
bool print(const Document &doc, QPrinter &printer);
// A4 with the margins the reports use, for a printer before its dialog shows.
void setUpPrinter(QPrinter &printer);

} // namespace report
