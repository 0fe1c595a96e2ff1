/*
 * Exposes text inputs, progress bars, animated numbers and lists to scripts by text id. Unlike the
 * other widget functions, these leave the script's arguments on the stack and push their results
 * above them. List indexes pass between Lua numbers and the list's unsigned indexes through
 * IndexResult and IndexArgument.
 */
#include "script/lua_functions_widgets_input.h"

#include "controls/input.h"
#include "controls/list.h"
#include "controls/number.h"
#include "controls/progress_bar.h"
#include "script/find_control.h"
#include "script/script_conventions.h"

namespace {

List& FoundList(lua_State* L, const char* name, int line) {
  // The first argument is always the list's id, and the name serves as the context for both the
  // argument read and the lookup.
  return *find_control<List>(ArgString(L, 1, name, line), name);
}

// Indexes are unsigned in the list; Lua sees them as plain numbers.
double IndexResult(std::uint32_t index) { return static_cast<double>(index); }

// The list counts from 1 and takes 0 for none (no selection, the first row
// on top): a negative index from a script means that too, rather than wrapping
// round to an index past any end.
std::uint32_t IndexArgument(int index) { return index < 0 ? 0u : static_cast<std::uint32_t>(index); }

}  // namespace

int input_get_string(lua_State* L) {
  const std::string id = ArgString(L, 1, "input_get_string", __LINE__);
  return PushResults(L, FindControlInline<Input>(id, "input_get_string", __LINE__).GetValue());
}

int input_set_string(lua_State* L) {
  const std::string id = ArgString(L, 1, "input_set_string", __LINE__);
  const std::string text = ArgString(L, 2, "input_set_string", __LINE__);
  FindControlInline<Input>(id, "input_set_string", __LINE__).SetValue(text);
  return 0;
}

int progress_get_value(lua_State* L) {
  const std::string id = ArgString(L, 1, "progress_get_value", __LINE__);
  const ProgressBar& bar = FindControlInline<ProgressBar>(id, "progress_get_value", __LINE__);
  return PushResults(L, bar.GetValue());
}

int progress_set_value(lua_State* L) {
  const std::string id = ArgString(L, 1, "progress_set_value", __LINE__);
  const float value = ArgFloat(L, 2);
  // Animation needs a third argument that is true. The bar then moves toward the value through
  // SetTargetValue instead of taking it at once.
  const bool animate = ArgCountMoreThan(L, 2) && ArgBool(L, 3);
  ProgressBar& bar = FindControlInline<ProgressBar>(id, "progress_set_value", __LINE__);
  if (animate)
    bar.SetTargetValue(value);
  else
    bar.SetValue(value);
  return 0;
}

int number_set_value(lua_State* L) {
  const std::string id = ArgString(L, 1, "number_set_value", __LINE__);
  const float value = ArgFloat(L, 2);
  const bool immediately = ArgBool(L, 3);
  FindControlInline<Number>(id, "number_set_value", __LINE__).SetValue(value, immediately);
  return 0;
}

int list_add_item(lua_State* L) {
  const std::string id = ArgString(L, 1, "list_add_item", __LINE__);
  const std::string text = ArgString(L, 2, "list_add_item", __LINE__);
  find_control<List>(id, "list_add_item")->AddItem(text);
  return 0;
}

int list_del_sel_item(lua_State* L) {
  List& list = FoundList(L, "list_del_sel_item", __LINE__);
  // No item at the selection (none, or past the end): nothing to delete.
  list.DeleteItem(list.GetSelectedIndex());
  return 0;
}

int list_get_top(lua_State* L) {
  return PushResults(L, IndexResult(FoundList(L, "list_get_top", __LINE__).GetTopIndex()));
}

int list_set_top(lua_State* L) {
  const std::string id = ArgString(L, 1, "list_set_top", __LINE__);
  // The top index comes through ArgNumberAsInt, while list_set_sel_item uses ArgInteger; both
  // values then pass through IndexArgument.
  const int top = ArgNumberAsInt(L, 2);
  find_control<List>(id, "list_set_top")->SetTopIndex(IndexArgument(top));
  return 0;
}

int list_get_row_count(lua_State* L) {
  return PushResults(L, FoundList(L, "list_get_row_count", __LINE__).GetRowCount());
}

int list_get_item_count(lua_State* L) {
  // The count is converted to double before the push, as IndexResult does for indexes.
  return PushResults(
      L, static_cast<double>(FoundList(L, "list_get_item_count", __LINE__).GetItemCount()));
}

int list_get_sel_item(lua_State* L) {
  const List& list = FoundList(L, "list_get_sel_item", __LINE__);
  const std::uint32_t index = list.GetSelectedIndex();
  // Returns two results: the selected index and the item text at that index. The text is read even
  // when the index is 0 for no selection.
  return PushResults(L, IndexResult(index), list.GetItem(index));
}

int list_set_sel_item(lua_State* L) {
  const std::string id = ArgString(L, 1, "list_set_sel_item", __LINE__);
  const int index = ArgInteger(L, 2);
  // A negative selection such as -3 reaches the list as 0, the same as no selection; 5 stays 5.
  find_control<List>(id, "list_set_sel_item")->SetSelectedIndex(IndexArgument(index));
  return 0;
}
