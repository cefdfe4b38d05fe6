/*
 * Singly linked text lists: cellulecreer2 makes cells, subject to a counter that can force
 * failure, appenders link them in order, and listecharger and listesauver3 move them between line
 * files and lists through LineReader and LineWriter.
 */
#include "line_list.h"

#include <cstdio>
#include <new>

#include "byte_strings.h"
#include "system_files.h"
#include "platform.h"

namespace trivelo {

long g_cells_before_failure = -1;

void celluleliberer(cellule* c) { delete c; }

LineList& LineList::operator=(LineList&& other) noexcept {
  if (this != &other) {
    listeliberer(*this);
    first_ = other.first_;
    other.first_ = nullptr;
  }
  return *this;
}

LineList::~LineList() { listeliberer(*this); }

CellPtr cellulecreer2(std::optional<std::string> text, std::optional<std::string> text2, int32_t value) {
  cellule* c = nullptr;
  // A zero counter skips allocation entirely; a positive one is decremented per cell, so setting
  // it to 2 lets two cells through and makes the third call return null.
  if (g_cells_before_failure != 0) {
    c = new (std::nothrow) cellule;
    if (g_cells_before_failure > 0) --g_cells_before_failure;
  }
  if (c == nullptr) {
    if constexpr (kAmigaFamily) {
      std::printf("[cellulecreer2] allocation de m\xe9moire impossible.\n");
    }
    return CellPtr();
  }
  c->text = std::move(text);
  c->text2 = std::move(text2);
  c->value = value;
  return CellPtr(c);
}

LineList& listeajouter(LineList& list, CellPtr c) {
  if (!c) return list;
  if (list.first_ == nullptr) {
    list.first_ = c.release();
    return list;
  }
  cellule* last = list.first_;
  while (last->next != nullptr) last = last->next;
  last->next = c.release();
  return list;
}

uint32_t listecompter(const LineList& list) {
  uint32_t n = 0;
  for (const cellule* c = list.first(); c != nullptr; c = c->next) ++n;
  return n;
}

const std::string& listelire(const LineList& list, uint32_t n) {
  static const std::string empty;
  if (n == 0) return empty;
  const cellule* c = list.first();
  // For n 3 the loop steps twice from the first cell; a shorter list leaves c null.
  for (uint32_t i = 1; c != nullptr && i < n; ++i) c = c->next;
  if (c == nullptr || !c->text) return empty;
  return *c->text;
}

void listeliberer(LineList& list) {
  cellule* c = list.first_;
  list.first_ = nullptr;
  while (c != nullptr) {
    cellule* next = c->next;
    celluleliberer(c);
    c = next;
  }
}

ListAppender::ListAppender(LineList& list) : list_(list) {
  for (cellule* c = list.first(); c != nullptr; c = c->next) last_ = c;
}

void ListAppender::append(CellPtr c) {
  if (!c) return;
  cellule* fresh = c.get();
  // An empty list takes the cell as its first through listeajouter; otherwise the cell is linked
  // after the remembered last cell, with no walk.
  if (last_ == nullptr) listeajouter(list_, std::move(c));
  else last_->next = c.release();
  while (fresh->next != nullptr) fresh = fresh->next;
  last_ = fresh;
}

LineList listecharger(const char* name, bool* opened) {
  LineList list;
  LineReader reader(name, kLineBufferSize);
  if (opened) *opened = reader.opened() && reader.buffer_ready();
  if (!reader.opened()) return list;
  ListAppender appender(list);
  std::string line;
  while (reader.next_line(line)) {
    // The line end the reader keeps is a byte below 0x20, so this trim removes it along with the
    // trailing blanks.
    chainenettoyerfin(line);
    // A null cell from a failed allocation is ignored by append, so that line is simply missing
    // from the list.
    appender.append(cellulecreer2(line, std::nullopt, 0));
  }
  if (opened && reader.error()) *opened = false;
  return list;
}

bool listesauver3(const char* name, const LineList& list) {
  LineWriter writer(name);
  if (!writer.opened()) return false;
  bool complete = true;
  for (const cellule* c = list.first(); c != nullptr; c = c->next) {
    static const std::string empty;
    const std::string& text = c->text ? *c->text : empty;
    if constexpr (kAmigaFamily) {
      if (text.size() > kSaveLineLimit) {
        std::printf("[listesauver3] ligne trop longue (max: %i) *%s*\n", static_cast<int>(kSaveLineLimit),
                    text.c_str());
        complete = false;
        continue;
      }
    }
    writer.line(text);
  }
  // close runs first and always, so the file is closed even when a long line was skipped.
  return writer.close() && complete;
}

}  // namespace trivelo
