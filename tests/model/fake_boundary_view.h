/*
 * Answers the view interface from plain public fields, so a test sets up text, tables and images
 * directly and reads back the selection and the screen state. Positions are QString indexes into
 * the text, and SetSelection keeps both ends within it. Tables are numbered from 1 in the order of
 * their vector.
 */
#pragma once
// A text view for the sentence walker and the boundary cache: a plain text
// with a selection, list paragraphs, tables given as cell ranges and image
// positions.
#include "model/boundary_view.h"

#include <QString>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace lark::test {

class FakeBoundaryView : public IBoundaryView {
public:
    struct Table {
        int rows = 0, columns = 0;
        std::vector<std::pair<int, int>> cells; // row by row: first, last
    };

    QString text;
    bool output = false;
    int selStart = 0, selEnd = 0;
    std::set<int> listLineFeeds; // line feeds that end a numbered paragraph
    std::vector<Table> tables;
    std::vector<int> images;
    int screenOff = 0; // how often screen updates were switched off
    bool screenOn = true;

    bool IsOutputView() const override { return output; }
    int GetTextLength() override { return int(text.size()); }
    bool GetSelection(int* s, int* e) override {
        if (s)
            *s = selStart;
        if (e)
            *e = selEnd;
        return true;
    }
    void SetSelection(int s, int e) override {
        // Each end is clamped on its own and their order is kept: a selection may run backwards,
        // which SelectedText allows for.
        const int n = int(text.size());
        selStart = std::clamp(s, 0, n);
        selEnd = std::clamp(e, 0, n);
    }
    void SetScreenUpdates(bool on) override {
        screenOff += on ? 0 : 1;
        screenOn = on;
    }
    QString TextRange(int start, int count) override { return text.mid(start, count); }
    int ParagraphFlagsAt(int position) override { return listLineFeeds.count(position) ? 4 : 0; }
    // Passing 0 gives the first table and a result of 0 ends the walk: with two tables the ids go
    // 0, 1, 2, 0.
    int NextTable(int id) override { return id >= 0 && id < int(tables.size()) ? id + 1 : 0; }
    bool TableSize(int id, int* rows, int* columns) override {
        if (id < 1 || id > int(tables.size()))
            return false;
        *rows = tables[id - 1].rows;
        *columns = tables[id - 1].columns;
        return true;
    }
    bool CellRange(int id, int row, int column, int* first, int* last) override {
        if (id < 1 || id > int(tables.size()))
            return false;
        const Table& t = tables[id - 1];
        // Row and column count from 1: row 2, column 1 of a table three columns wide is index 3.
        const int index = (row - 1) * t.columns + (column - 1);
        if (index < 0 || index >= int(t.cells.size()))
            return false;
        *first = t.cells[index].first;
        *last = t.cells[index].second;
        return true;
    }
    int NextTextField(int from) override {
        // The first match in list order is returned, so the images must be ascending for it to be
        // the nearest.
        for (int p : images)
            if (p >= from)
                return p;
        return -1;
    }
    int CopyTextFromPosToBuf(QString& buffer, int position) override {
        const int n = int(text.size());
        position = std::clamp(position, 0, n);
        // Up to 512 characters on each side of the position. The result is where the position lies
        // in the buffer: in a long text 600 gives 512, and 100 gives 100.
        const int from = std::max(0, position - 512);
        buffer = text.mid(from, std::min(n, position + 512) - from);
        return position - from;
    }
    QString SelectedText(int maxChars) override {
        const int lo = std::min(selStart, selEnd), hi = std::max(selStart, selEnd);
        return text.mid(lo, std::min(hi - lo, maxChars));
    }
};

} // namespace lark::test
