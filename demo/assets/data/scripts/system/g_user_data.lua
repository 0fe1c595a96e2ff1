-- The first script: the save data table and the entry points the program
-- calls by name.

-- What a new player starts with.
g_user_data = g_user_data or { intro_seen = false }

-- What the locations read from the save data; a field the program asks for
-- must not be nil.
local function default(key, value)
  if g_user_data[key] == nil then g_user_data[key] = value end
end
default("game_mode", "normal")
default("mouse_selection_type", "")
default("mouse_selection_id", "")
default("coins_founded", 0)
default("marks_founded", 0)
default("money", 0)
default("money_total", 0)
-- A location's hot/cold value: hottest within the inner radius, coldest
-- beyond the outer one (pixels).
default("min_radius", 30)
default("max_radius", 300)

-- Every field the scripts keep beside the screens' records, with its kind
-- (and, for a table, the kind of its values). A save that holds another kind
-- there loses that field, with a log line, not the whole save: the defaults
-- above or the scripts fill it again. A script that keeps a field of its own
-- names it here.
local field_kinds = {
  intro_seen = "boolean", game_mode = "string", mouse_selection_type = "string",
  mouse_selection_id = "string", coins_founded = "number", marks_founded = "number",
  money = "number", money_total = "number", min_radius = "number", max_radius = "number",
  player_name = "string", player_names = { "string" }, screen_animations = { "string" },
  loc_demo_done = "boolean", minigame_done = "boolean", minigame_parts_done = { "boolean" },
  list_pictures = "boolean", damaged_save_kept = "string", damaged_save_reason = "string",
  old_version_save_kept = "string",
  loc_demo_well_done_due = "boolean", minigame_bandits_shot = "number",
  loc_demo_bandit_caught = "boolean",
}

-- The save is written and read by the program's module: read reads it as
-- data, never running it, within limits, write writes only what read takes
-- back (whole, and on the disk before it returns), keep_damaged moves a save
-- that cannot be read aside, kept_old_version tells where start-up moved the
-- save of another config version, report tells the player of a failure.
local user_data_file = require("user_data_file")

local function save_path()
  return hge.get_path_to_user_data() .. "save.tbl"
end

-- A failure is an error whose reason names the file.
local function write_user_data()
  local written, reason = user_data_file.write(save_path(), { g_user_data = g_user_data })
  if not written then error("can't save user data: " .. reason, 0) end
end

-- Progress reaches the disk within about a second of any change, so that a
-- crash loses at most that second: the first change of a burst arms one
-- save, the later ones ride on it. The program's records come through
-- SaveDataToUserData; a script that writes g_user_data itself calls
-- UserData_Changed.
local autosave = { changed = false, screen = nil, due = 0, told = nil, refused = nil }
local autosave_delay = 1.0

function UserData_Changed()
  autosave.changed = true
  -- With no screen yet nothing counts down: the next save writes it.
  local shown, screen = pcall(hge.get_current_screen_id)
  if not shown then return end
  -- A scheduled call counts down only on its own screen, and a script may
  -- cancel every call: a pending save elsewhere or overdue is armed again.
  if autosave.screen == screen and hge.clock() <= autosave.due + autosave_delay then return end
  autosave.screen, autosave.due = screen, hge.clock() + autosave_delay
  hge.schedule(autosave_delay * 1000, "UserData_AutoSave")
end

function UserData_AutoSave()
  autosave.screen = nil
  if autosave.changed then SaveUserData() end
end

-- Every location leave, the intro's end, a new player name, a finished
-- mini-game, closing the window when no exit handler is set, and a second
-- after a change. While the player plays on, a failed save is told (the log
-- and an error box) and the game goes on: the data stay in memory, and the
-- next save writes them (a user folder deleted meanwhile is made again). The
-- same failure again is told once. True when saved.
function SaveUserData()
  -- A save that could not be read nor moved aside is never written over.
  local saved, reason = false, autosave.refused
  if not reason then saved, reason = pcall(write_user_data) end
  if saved then
    autosave.changed, autosave.told = false, nil
    return true
  end
  reason = tostring(reason)
  if not reason:find("^can't save user data: ") then reason = "can't save user data: " .. reason end
  if reason ~= autosave.told then user_data_file.report(reason) end
  autosave.told = reason
  return false
end

local function merge(into, from)
  for key, value in pairs(from) do
    if type(value) == "table" and type(into[key]) == "table" then
      merge(into[key], value)
    else
      into[key] = value
    end
  end
end

-- Drops the declared fields of a kind the scripts do not expect, each with a
-- log line naming the file and the field.
local function drop_misshapen(saved, path)
  local function drop(where, value, expected)
    hge.log(path .. ": " .. where .. " is a " .. type(value) .. ", not a " .. expected ..
            ": dropped")
  end
  for field, kind in pairs(field_kinds) do
    local value = saved[field]
    local table_of = type(kind) == "table" and kind[1]
    if value == nil then
    elseif type(value) ~= (table_of and "table" or kind) then
      drop("g_user_data." .. field, value, table_of and "table" or kind)
      saved[field] = nil
    elseif table_of then
      for key, item in pairs(value) do
        if type(item) ~= table_of then
          drop("g_user_data." .. field .. "[" .. string.format("%q", tostring(key)) .. "]",
               item, table_of)
          value[key] = nil
        end
      end
    end
  end
end

-- The last save goes over the initial data, so a field the save lacks keeps
-- its initial value. A damaged save is logged and moved aside, the game
-- starts as for a new player, and the player is told where it was kept
-- (once: the note is kept in the new save until the player has read it).
-- So is the save of another config version, which start-up moved aside.
function LoadUserData()
  local path = save_path()
  local old_version = user_data_file.kept_old_version(path)
  if old_version then
    hge.log("the save of another version is kept as " .. old_version)
    g_user_data.old_version_save_kept = old_version
    -- At once: with no save at all the next start would reset the settings.
    SaveUserData()
    return
  end
  -- Only a save that is not there makes a new player: one that cannot be
  -- opened or read (its mode, its owner, the disk) goes the damaged way.
  local saved, reason, missing = user_data_file.read(path)
  if missing then return end
  if saved and type(saved.g_user_data) ~= "table" then
    saved, reason = nil, path .. ": no table g_user_data"
  end
  if saved then
    drop_misshapen(saved.g_user_data, path)
    return merge(g_user_data, saved.g_user_data)
  end
  hge.log("can't load user data: " .. reason)
  local kept, why = user_data_file.keep_damaged(path)
  if kept then
    hge.log("the damaged save is kept as " .. kept)
    g_user_data.damaged_save_kept = kept
    g_user_data.damaged_save_reason = reason
    -- At once: with no save at all the next start would reset the settings.
    SaveUserData()
  else
    -- Where it stays, nothing is written over it: this run saves nothing,
    -- and the player hears so before playing.
    hge.log("can't keep the damaged save: " .. why)
    autosave.refused = "can't save user data: " .. path .. " could not be read (" ..
                       reason .. ") nor kept aside (" .. why .. "): it is left as it was"
    SaveUserData()
  end
end

LoadUserData()

-- Until the player has seen the comics intro once, it comes between the
-- splash and the main menu; before it, the news of a save kept aside. The splash
-- reads its next screen from the config after this script (the engine keeps
-- what is set even when the disk takes no write); the initial config names
-- the intro. A config that names no screen is left for start-up to report.
local intro_id = "g_intro_screen"
local save_notice_id = "g_save_notice_screen"

function UserData_ScreenAfterNotice()
  return g_user_data.intro_seen and "g_main_screen" or intro_id
end

local function show_after_splash(id)
  local key = "first_screen_id_after_splash_screen"
  local named = hge.ini_get_string("splash_screens", key)
  if named ~= "" and named ~= id then
    hge.ini_set_string("splash_screens", key, id)
  end
end

-- A save handed on from another machine carries its giver's note of a save
-- kept aside: the news is for the player whose folder holds that file.
local function kept_here(kept)
  local folder = hge.get_path_to_user_data()
  -- A rename onto itself tells that the file is there, whatever its mode.
  return type(kept) == "string" and kept:sub(1, #folder) == folder and
         os.rename(kept, kept) ~= nil
end
for _, field in ipairs({ "damaged_save_kept", "old_version_save_kept" }) do
  if g_user_data[field] ~= nil and not kept_here(g_user_data[field]) then
    g_user_data[field] = nil
    if field == "damaged_save_kept" then g_user_data.damaged_save_reason = nil end
  end
end

local save_kept = g_user_data.damaged_save_kept or g_user_data.old_version_save_kept
show_after_splash(save_kept and save_notice_id or UserData_ScreenAfterNotice())

-- The player has read where the save was kept.
function UserData_SaveNoticeRead()
  g_user_data.damaged_save_kept = nil
  g_user_data.damaged_save_reason = nil
  g_user_data.old_version_save_kept = nil
  SaveUserData()
end

-- The intro's end: kept at once, so that a later crash does not show it again.
function UserData_IntroSeen()
  g_user_data.intro_seen = true
  SaveUserData()
end

-- What a page keeps of its own as the window closes, as its Back would
-- (the name typed on the Player page): each page's script names it.
g_close_actions = g_close_actions or {}

local function keep_page_at_close()
  local shown, screen = pcall(hge.get_current_screen_id)
  local keep = shown and g_close_actions[screen]
  if not keep then return end
  local kept, why = pcall(keep)
  if not kept then
    hge.log("can't keep what " .. screen .. " holds at the close: " .. tostring(why))
  end
end

-- The window's close button (not on the splash screen). A save that fails
-- here is told as during play (not again when it was told already), and the
-- game closes all the same: nothing more can be done for the save.
function CommonInterface_OnGameWindowClose()
  keep_page_at_close()
  SaveUserData()
  hge.close_window(true)
end

-- The last screen change begun: where it goes, and when (the keys below ask).
local change_to, change_at = nil, nil

-- Every screen change: a change pending a save is saved as the screen goes
-- (its scheduled save would wait for that screen to come back).
function OnChangeScreenCallback(from_id, to_id)
  change_to, change_at = to_id, hge.clock()
  if autosave.changed then SaveUserData() end
end

-- Switching between window and full screen.
function ChangeVideoMode(windowed)
end

-- The demo has one episode: every screen is registered up front, but for
-- the intro, which is asked for only on a new player's first start, and the
-- news of a save kept aside.
function LoadNextEpisodeScreens(screen_id)
  if screen_id == intro_id then
    hge.load_screen("assets/data/scripts/screen_intro.lua", intro_id, "common_screen")
  elseif screen_id == save_notice_id then
    hge.load_screen("assets/data/scripts/screen_save_notice.lua", save_notice_id, "common_screen")
  end
end

-- A screen built again where it stands, for what it reads only as it is
-- built (the location's list of names): it fades out to a black page, which
-- builds it afresh and fades straight back to it, so no other page shows
-- between (screen_build_again.lua).
local build_again_id = "g_build_again_screen"

function Screen_BuildAgain(id, file, kind)
  g_build_again = { id = id, file = file, kind = kind }
  if not hge.is_loaded_screen(build_again_id) then
    hge.load_screen("assets/data/scripts/screen_build_again.lua", build_again_id, "common_screen")
  end
  hge.fade(build_again_id)
end

-- The inventory and the evidence list belong to no location: their entries'
-- records are kept under the screen id "" and found whatever screen id a
-- query brings (the program writes evidence entries with the location's id
-- and asks for them with ""). A save made before keeps them under a
-- location's id: those are looked for too.
local panel_categories = { interactive_items = true, evidence_items = true }

-- A table of records where the save (mended by hand, say) holds something
-- else: that is dropped, with a log line naming the file and the field.
local function records_table(parent, key, where)
  local value = parent[key]
  if type(value) == "table" then return value end
  if value ~= nil then
    hge.log(save_path() .. ": " .. where .. " is a " .. type(value) ..
            ", not a table of records: dropped")
  end
  parent[key] = {}
  return parent[key]
end

function SaveDataToUserData(screen_id, category, object_id, value)
  if panel_categories[category] then screen_id = "" end
  local where = "g_user_data[" .. string.format("%q", screen_id) .. "]"
  local screen = records_table(g_user_data, screen_id, where)
  records_table(screen, category, where .. "." .. category)[object_id] = value
  UserData_Changed()
end

-- A record is a text; anything else there counts as no record.
local function recorded(screen_id, category, object_id)
  local screen = g_user_data[screen_id]
  local values = type(screen) == "table" and screen[category]
  local value = type(values) == "table" and values[object_id]
  if type(value) == "string" or type(value) == "number" then return value end
end

function IsObjectIdPrecentInUserData(screen_id, category, object_id)
  local value
  if panel_categories[category] then
    value = recorded("", category, object_id)
    for id in pairs(g_user_data) do
      if value ~= nil then break end
      value = recorded(id, category, object_id)
    end
  else
    value = recorded(screen_id, category, object_id)
  end
  if value == nil then return 0, "" end
  return 1, tostring(value)
end

-- Which complex animation a screen shows, kept with the save data so that a
-- screen comes back to where its time line was.
function GetScreenAnimation(screen_id, id)
  local chosen = g_user_data.screen_animations
  return chosen and chosen[screen_id .. "/" .. id] or ""
end

function SetScreenAnimation(screen_id, id, name)
  g_user_data.screen_animations = g_user_data.screen_animations or {}
  local key = screen_id .. "/" .. id
  if g_user_data.screen_animations[key] == name then return end
  g_user_data.screen_animations[key] = name
  UserData_Changed()
end

-- Keys are heard in every frame, also while a screen change runs. The page
-- a change leaves is no page to act on (a click on it asked for the change,
-- or a key did): a key does nothing until the change has brought its screen
-- in, as a click could not reach that page either. A key that starts a
-- change is not heard again until that change is over (two fades of the
-- configured time).
local key_change_at = nil

local function change_time()
  local fade = tonumber(hge.ini_get_string("settings", "fade_time")) or 1
  return 2 * fade + 0.2
end

-- A change begun that has not yet brought its screen in. One that never
-- does (its screen deleted on the way) or a screen set at once counts as
-- over once a change would be.
local function leaving_page()
  if not change_to or hge.get_current_screen_id() == change_to then return false end
  local since = hge.clock() - change_at
  return since >= 0 and since < change_time()
end

local function key_may_change_screen()
  if leaving_page() then return false end
  local now = hge.clock()
  if key_change_at and now >= key_change_at and now - key_change_at < change_time() then
    return false
  end
  key_change_at = now
  return true
end

-- F1 shows the credits over the main menu; F1, Escape or its Back button
-- there goes back.
local credits_id = "g_credits_screen"

function Credits_Leave()
  CreditsScreen_OnLeave()
  hge.set_title(g_window_title or hge.get_title())
  local back = hge.pop_prev_screen_id()
  if back ~= "" then hge.fade(back) end
end

function f1_button_push()
  local current = hge.get_current_screen_id()
  if current ~= credits_id and current ~= "g_main_screen" then return end
  -- While the menu asks something ("Leave the game?"), the answer comes first.
  if current == "g_main_screen" and hge.is_any_dialog_on_screen() then return end
  if not key_may_change_screen() then return end
  if current == credits_id then return Credits_Leave() end
  if not hge.is_loaded_screen(credits_id) then
    hge.load_screen("assets/data/scripts/screen_credits.lua", credits_id, "common_screen")
  end
  g_window_title = hge.get_title()
  -- How often the credits were seen, kept in the user's config.
  local seen = tonumber(hge.ini_get_string("demo", "credits_seen")) or 0
  hge.ini_set_int("demo", "credits_seen", seen + 1)
  hge.fade(credits_id, true)
end

-- Escape is the way back on every screen: each screen's script names what
-- it does there (a screen that changes nothing, such as the main menu asking
-- whether to leave, returns false, so a key right after it is heard).
g_escape_actions = g_escape_actions or {}
g_escape_actions[credits_id] = function() Credits_Leave() end

function escape_button_push()
  local action = g_escape_actions[hge.get_current_screen_id()]
  if not action then return end
  if not key_may_change_screen() then return end
  if action() == false then key_change_at = nil end
end

hge.log("first script of", hge.ini_get_string("game", "title"), "locale",
        hge.get_user_local_info())

-- A location's hint on a piece, when its hint effect is a Magic Particles one.
function FireParticlesForPiece(effect, x, y)
  hge.fire_particles_magic(effect, x, y)
end

-- The hall of fame: the episode's score goes to the address that config.ini
-- names (section hall_of_fame, keys host and path), under the player's name;
-- a player who never set one posts nothing. The send runs in the background
-- while the current screen polls it; its outcome (or why nothing was sent)
-- goes to the log and to HallOfFame_Told, which tells the player; a failed
-- send changes nothing else.
local hall_of_fame_sending = false

local function not_posted(why, score)
  hge.log("hall of fame: " .. why .. ", score", score, "not posted")
  if HallOfFame_Told then HallOfFame_Told(why) end
end

function HallOfFame_PostScore(score)
  local host = hge.ini_get_string("hall_of_fame", "host")
  local path = hge.ini_get_string("hall_of_fame", "path")
  local name = g_user_data.player_name or ""
  if host == "" then return not_posted("no address", score) end
  if name == "" then return not_posted("no name", score) end
  hge.hall_of_fame_data_clear()
  hge.hall_of_fame_data_init_login(name, "", "harrowmere_demo", "")
  hge.hall_of_fame_data_add_trophy("episode", "demo", "", "", tostring(score), "")
  hge.set_time_out_for_server(3)
  hge.async_send_data_to_server(host, path)
  hge.log("hall of fame: posting score", score, "to", host .. path)
  hall_of_fame_sending = true
  HallOfFame_Poll()
end

-- Scheduled calls count down only on the screen that made them: a screen
-- that comes up while a send runs polls again.
function HallOfFame_Poll()
  if not hall_of_fame_sending then return end
  local done, code = hge.is_server_respond()
  if done then
    hall_of_fame_sending = false
    hge.log("hall of fame: " .. code)
    -- The screens tell the player (screen_minigame.lua).
    if HallOfFame_Told then HallOfFame_Told(code) end
  else
    hge.schedule(200, "HallOfFame_Poll")
  end
end
