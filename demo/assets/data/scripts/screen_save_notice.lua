-- The news of a save kept aside: shown after the splash when the save could
-- not be read, or was made by another version of the game, until the player
-- has read it (OK or Escape), then on to the intro, as for a new player.
-- The first script keeps where the save went in g_user_data.damaged_save_kept
-- (moved aside by the script) or g_user_data.old_version_save_kept (by
-- start-up).

-- A path has no blanks to break at: its lines end after a '/', each short
-- enough for the page.
local function path_lines(path, width)
  local lines, line = {}, ""
  for part in path:gmatch("[^/]*/?") do
    if #line + #part > width and line ~= "" then
      lines[#lines + 1] = line
      line = ""
    end
    line = line .. part
  end
  if line ~= "" then lines[#lines + 1] = line end
  return table.concat(lines, "\n")
end

-- Words broken into lines that fit the page.
local function word_lines(text, width)
  local lines, line = {}, ""
  for word in text:gmatch("%S+") do
    if line ~= "" and #line + 1 + #word > width then
      lines[#lines + 1] = line
      line = word
    else
      line = line == "" and word or line .. " " .. word
    end
  end
  if line ~= "" then lines[#lines + 1] = line end
  return table.concat(lines, "\n")
end

-- Why the save could not be read, without the path it starts with (the
-- page names where it is kept).
local function why_not_read(reason, kept)
  local path = kept:gsub("%.damaged[%.%d]*$", "")
  if reason:sub(1, #path) == path then
    reason = reason:sub(#path + 1):gsub("^: ", ""):gsub("^:(%d+): ", "line %1: ")
  end
  return reason
end

local other_version = not g_user_data.damaged_save_kept and g_user_data.old_version_save_kept
local reason = not other_version and g_user_data.damaged_save_reason
local notice = {
  other_version and "Your saved game was made by another version of the game, so the game "
                    .. "starts anew."
                or "Your saved game could not be read, so the game starts anew.",
}
if reason then
  notice[#notice + 1] = ""
  notice[#notice + 1] =
      word_lines("(" .. why_not_read(reason, g_user_data.damaged_save_kept) .. ")", 52)
end
notice[#notice + 1] = ""
notice[#notice + 1] = "The old save is kept, as it was, in"
notice[#notice + 1] =
    path_lines(g_user_data.damaged_save_kept or g_user_data.old_version_save_kept or "", 52)
local NOTICE = table.concat(notice, "\n")

g_save_notice_screen = {
  background = { sprite = "page_back", position = {0, 0} },
  controls = {
    { id = "save_notice_plate", kind = "image", sprite = "main_menu_title",
      rect = {384, 112, 256, 48},
      controls = {
        { id = "save_notice_title", kind = "label", rect = {0, 0, 256, 48}, text = "Your save",
          font = "title_text", shadow_font = "title_shadow", shadow_offset = {2, 2},
          alignment = "center", alignment_vert = "middle" },
      } },
    { id = "save_notice_text", kind = "label", rect = {232, 200, 560, 280}, text = NOTICE,
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
      alignment = "center", alignment_vert = "top" },
    { id = "save_notice_ok", kind = "button", rect = {432, 520, 160, 40}, text = "OK",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
      sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
      on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "SaveNotice_OnOk" },
  },
}

-- The player has read it: it is not shown again.
function SaveNotice_Leave()
  if hge.get_current_screen_id() ~= "g_save_notice_screen" then return end
  UserData_SaveNoticeRead()
  hge.fade(UserData_ScreenAfterNotice())
end

function SaveNotice_OnOk(id, down)
  if not down then SaveNotice_Leave() end
end

g_escape_actions = g_escape_actions or {}
g_escape_actions.g_save_notice_screen = function() SaveNotice_Leave() end
