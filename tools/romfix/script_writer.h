// Field script files as the engines read them: commands written with their
// operands, labels that relative operands point at (each offset counted
// from the byte after it), and files with their entry offset tables (entry
// k's u32 at 4k, counted from the byte after it). Each engine keeps its own
// opcode list; the bytes are the same for both.
#pragma once
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace romfix {

struct ScriptOp {
  unsigned number;
  const char *name;
  // Space-separated operand kinds; "" for none.
  const char *operands;
};

// An operand: a number, or the label a relative operand points at.
struct ScriptArg {
  uint32_t value = 0;
  std::string label;
  ScriptArg(uint32_t v) : value(v) {}
  ScriptArg(int v) : value((uint32_t)v) {}
  ScriptArg(const char *l) : label(l) {}
};

// Operand kinds by width: u8; u16 and the 16-bit kinds (any, val, var,
// varid, flagid); u32; rel and off, 32-bit offsets to a label.
template <class Self> class ScriptWriter {
 public:
  // A command of an opcode list by name, with its operands in the list's
  // kinds.
  template <size_t N> Self &Op(const ScriptOp (&ops)[N], const std::string &name, std::vector<ScriptArg> args) {
    for (const ScriptOp &op : ops)
      if (name == op.name) {
        std::vector<std::string> k = Kinds(op.operands);
        if (k.size() != args.size()) throw std::invalid_argument(name + ": operand count");
        U16((uint16_t)op.number);
        for (size_t i = 0; i < k.size(); i++) Operand(k[i], args[i]);
        return self();
      }
    throw std::invalid_argument("no command " + name);
  }
  // A command number with operands of the given kinds, for numbers past the
  // opcode list or operands it does not list.
  Self &Raw(uint16_t number, const std::string &kinds = "", std::vector<ScriptArg> args = {}) {
    U16(number);
    std::vector<std::string> k = Kinds(kinds);
    if (k.size() != args.size()) throw std::invalid_argument("operand count");
    for (size_t i = 0; i < k.size(); i++) Operand(k[i], args[i]);
    return self();
  }
  Self &Label(const std::string &name) {
    labels_[name] = bytes_.size();
    return self();
  }
  Self &U8(uint8_t v) {
    bytes_.push_back(v);
    return self();
  }
  Self &U16(uint16_t v) { return U8((uint8_t)v).U8((uint8_t)(v >> 8)); }
  Self &U32(uint32_t v) { return U16((uint16_t)v).U16((uint16_t)(v >> 16)); }
  // Bytes as they are, for data a command points at.
  Self &Data(const std::vector<uint8_t> &b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return self();
  }
  // The code with every relative operand resolved.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b = bytes_;
    for (const auto &[at, label] : rels_) {
      auto it = labels_.find(label);
      if (it == labels_.end()) throw std::invalid_argument("no label " + label);
      uint32_t v = (uint32_t)((int64_t)it->second - (int64_t)(at + 4));
      for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
    }
    return b;
  }

 private:
  Self &self() { return static_cast<Self &>(*this); }
  static std::vector<std::string> Kinds(const std::string &kinds) {
    std::istringstream in(kinds);
    std::vector<std::string> k;
    for (std::string w; in >> w;) k.push_back(w);
    return k;
  }
  void Operand(const std::string &kind, const ScriptArg &a) {
    if (kind == "u8") U8((uint8_t)a.value);
    else if (kind == "u16" || kind == "any" || kind == "val" || kind == "var" || kind == "varid" || kind == "flagid")
      U16((uint16_t)a.value);
    else if (kind == "u32") U32(a.value);
    else if (kind == "rel" || kind == "off") {
      if (a.label.empty()) {
        U32(a.value);  // a raw offset
        return;
      }
      rels_.push_back({bytes_.size(), a.label});
      U32(0);
    } else throw std::invalid_argument("operand kind " + kind);
  }
  std::vector<uint8_t> bytes_;
  std::map<std::string, size_t> labels_;
  std::vector<std::pair<size_t, std::string>> rels_;
};

// A script file: the entry offset table, then each entry's code in order.
template <class S> std::vector<uint8_t> ScriptFile(const std::vector<S> &entries) {
  std::vector<uint8_t> table, code;
  const size_t tableSize = entries.size() * 4;
  for (size_t i = 0; i < entries.size(); i++) {
    uint32_t offset = (uint32_t)(tableSize + code.size() - (i * 4 + 4));
    for (int k = 0; k < 4; k++) table.push_back((uint8_t)(offset >> (8 * k)));
    std::vector<uint8_t> b = entries[i].Bytes();
    code.insert(code.end(), b.begin(), b.end());
  }
  table.insert(table.end(), code.begin(), code.end());
  return table;
}

}  // namespace romfix
