-- The demo's mini-game: an item search (the safe opens with the note found in
-- the location) and a shooting gallery (five bandits before the clock runs
-- out), played in turn; then back to the selector. A part whose clock runs
-- out is failed and offered again. Until the note is found, the search waits
-- and the gallery can be played; the mini-game is won once both parts are.

local search_game = {
  game_type = "search", round_time = 60,
  usable_items = {
    { id = "mg_safe", interact_on_id = "note", position = {736, 424}, layer = 1,
      front_anim = "anim_safe_open", highlight = "spr_safe_hl" },
  },
}

local BANDITS_TO_SHOOT = 5
local PISTOLS = 3

local fire_game = {
  game_type = "fire", round_time = 30, appere_time = 1.0, show_star = true,
  gun_rect = {0, 0, 1024, 660},
  bandits = {
    { id = "b1", sprite = "spr_bandit", position = {150, 218}, highlight = "spr_bandit" },
    { id = "b2", sprite = "spr_bandit", position = {794, 218}, highlight = "spr_bandit" },
    { id = "c1", sprite = "spr_citizen", position = {472, 328}, highlight = "spr_citizen",
      is_citizen = true },
  },
}

local function BarText(id, rect)
  return { id = id, kind = "label", rect = rect, text = "", font = "main_font",
    shadow_font = "text_shadow", shadow_offset = {2, 2}, alignment = "center",
    alignment_vert = "middle" }
end

local function MgButton(id, rect, text)
  return { id = id, kind = "button", rect = rect, text = text,
    font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
    sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
    interact_on_up = true, on_mouse_l_button = "Mg_OnButton" }
end

g_minigame_screen = {
  background = { sprite = "minigame_back", position = {0, 0} },
  on_fade_in = "Mg_OnFadeIn",
  on_subgame_change = "Mg_OnChange", on_subgame_appeared = "Mg_OnAppeared",
  on_subgame_started = "Mg_OnStarted", on_sub_game_time_update = "Mg_OnTime",
  on_subgame_finish = "Mg_OnFinish", on_subgame_time_end = "Mg_OnTimeEnd",
  usable_items_common_data = { },
  star_common_data = { particle_system = "coin_burst", destenation_position = { {980, 40} },
                       coin_fly_animation = "coin_spin",
                       moving_speed = 600, fire_event_on_coin_finish_move = "STAR_LANDED" },
  fire_common_data = { gun_load_anim = "anim_gun_load", gun_shoot_anim = "anim_gun_shoot",
                       gun_recharge_anim = "anim_gun_reload", gun_pistols_count = PISTOLS,
                       probability = 0.55, kills_to_max = BANDITS_TO_SHOOT,
                       wait_time_min = {800, 1500}, visible_time_min = {1500, 2500},
                       wait_time_max = {300, 600}, visible_time_max = {800, 1200},
                       on_gun_update_pistols_count = "Mg_OnPistols",
                       on_bandit_kill = "Mg_OnBanditKill", on_citizen_kill = "Mg_OnCitizenKill" },
  sub_games = { },
  -- The bar: Back (left), what to do and how it goes (middle), the evidence
  -- slot (right). Try again shows over the scene when a part's time is up.
  controls = {
    -- The safe in its place on the floor on every part and visit: closed
    -- until the note opens it, then standing open (the search draws the safe
    -- itself only while it is played and the safe is shut or opening).
    { id = "mg_safe_picture", kind = "image", sprite = "anim_safe_open",
      rect = {736, 424, 128, 144} },
    { id = "mg_layer", kind = "post_render", rect = {0, 0, 1024, 768} },
    { id = "mg_field", kind = "area", id_in_cpp = 10, rect = {0, 0, 1024, 660},
      on_mouse_l_button = "Mg_FieldLButton" },
    { id = "mg_panel", kind = "area", id_in_cpp = 13, rect = {812, 670, 212, 98},
      on_mouse_l_button = "Mg_PanelLButton" },
    BarText("mg_info", {232, 674, 564, 36}),
    BarText("mg_status", {232, 712, 564, 34}),
    MgButton("mg_back", {56, 690, 120, 40}, "Back"),
    MgButton("mg_retry", {432, 300, 160, 40}, "Try again"),
  },
}

-- The evidence list in this screen's panel (the location lays it out in its
-- own bar): laid out as the screen is loaded and again as it comes in.
function Mg_LayOutEvidence()
  hge.load_evidence_items_common({ position_columns_pairs = { {860, 700} },
                                   back_sprite = "spr_note_slot" })
  hge.load_evidence_items({ { id = "note", contur_sprite = "spr_nothing",
                              founded_sprite = "spr_note", with_mouse_sprite = "spr_note" } })
end

-- The search needs the evidence panel, which the location scripts fill.
if hge.load_evidence_items then
  Mg_LayOutEvidence()
  table.insert(g_minigame_screen.sub_games, search_game)
end
table.insert(g_minigame_screen.sub_games, fire_game)

local function info(text)
  if hge.label_set_string then hge.label_set_string("mg_info", text) end
end

-- The time is reported every frame once it has run out: the line changes
-- only when its text does.
local status_text
local function status(text)
  if text == status_text or not hge.label_set_string then return end
  status_text = text
  hge.label_set_string("mg_status", text)
end

-- How the current part goes: the time left and, in the gallery, the bandits
-- shot and the shots in the gun.
local mg = { kills = 0, pistols = PISTOLS, seconds = 0, part = "", failed = false }

local function show_status()
  local time = string.format("Time %d s", mg.seconds)
  if mg.part == "" then
    status("")
  elseif mg.part == "fire" then
    local shots = mg.pistols > 0 and string.format("Shots %d/%d", mg.pistols, PISTOLS)
                  or "Reloading"
    status(string.format("Bandits %d/%d    %s    %s", mg.kills, BANDITS_TO_SHOOT, shots, time))
  else
    status(time)
  end
end

-- Clicks reach the sub-game only while a part is on: once its time is up,
-- the scene waits for Try again.
function Mg_FieldLButton(id, down)
  if down and not mg.failed then hge.screen_call_on_user_click(10) end
end

function Mg_PanelLButton(id, down)
  if down and not mg.failed then hge.screen_call_on_user_click(13) end
end

local function parts() return g_minigame_screen.sub_games end

local function part_done(n)
  local done = g_user_data.minigame_parts_done
  return type(done) == "table" and done[parts()[n].game_type] == true
end

-- The safe opens with the note the player found in the location: the search
-- can be played once the note is in the bag (or used: the safe stands open).
-- Won, with the safe standing open, it has nothing left: a replay plays the
-- gallery only.
local function note_record()
  local present, record = IsObjectIdPrecentInUserData("", "evidence_items", "note")
  if present == 1 then return record end
end

local function playable(n)
  if parts()[n].game_type ~= "search" then return true end
  return note_record() ~= nil and not part_done(n)
end

-- The part after `after` to play: on a first round the next one not won yet,
-- on a replay (all won before) simply the next one.
local function next_part(after)
  for n = after + 1, #parts() do
    if playable(n) and (mg.replay or not part_done(n)) then return n end
  end
end

local function all_done()
  for n = 1, #parts() do
    if not part_done(n) then return false end
  end
  return true
end

-- A part starts over with its full round time, also on a second visit.
local function begin(n)
  mg.current = n
  mg.failed = false
  mg.kills = 0
  mg.part = parts()[n].game_type
  mg.seconds = parts()[n].round_time
  hge.control_set_hide("mg_retry", true)
  hge.set_current_game_part_index(n)
  hge.mini_game_set_property("timeleft", parts()[n].round_time)
  if mg.part == "fire" then hge.mini_game_set_property("gun_pistols", PISTOLS) end
  hge.start_current_subgame_appeare()
  hge.mini_game_set_property("appeared", 1)
  show_status()
end

-- The safe's picture: its opening's last frame once the note has opened it
-- (the note's record says "deleted", as the search's restore reads it),
-- else its first.
function Mg_ShowSafe()
  hge.image_stop("mg_safe_picture")
  hge.image_set_frame("mg_safe_picture", note_record() == "deleted" and 1 or 0)
end

-- The safe has stood open since this frame's update, before anything is
-- drawn (the location's box sends the same event on its own screen).
function Mg_OnSafeOpened(event, sender)
  if hge.get_current_screen_id() == "g_minigame_screen" then Mg_ShowSafe() end
end

if hge.add_event_listener and
   not hge.is_event_listener_added("USABLE_ITEM_ANIMATION_FINISH", "Mg_OnSafeOpened") then
  hge.add_event_listener("USABLE_ITEM_ANIMATION_FINISH", "Mg_OnSafeOpened")
end

-- Runs after every sub-game has been loaded for the screen. What the save
-- data keep (a safe opened with the note) comes back first; the part is
-- chosen, with its texts, before the first frame shows.
function Mg_OnFadeIn()
  Mg_LayOutEvidence()
  hge.sync_screen("g_minigame_screen")
  Mg_ShowSafe()
  hge.control_set_hide("mg_retry", true)
  mg.replay = all_done()
  local first = next_part(0)
  if first then
    begin(first)
    if parts()[1].game_type == "search" and not note_record() then
      info("No note for the safe yet. Shoot five bandits!")
    end
  else
    -- Only the search is left, and the note is still in the location: no
    -- part is played (the one of an earlier visit stays over).
    mg.part = ""
    mg.failed = false
    info("The safe opens with a note. Find it in the location first!")
    show_status()
  end
end

function Mg_OnChange(n, name, old_n, old_name)
  info(name == "fire" and "Shoot five bandits, spare the citizen!"
       or "Open the safe: carry the note from your bag onto it.")
end

-- Started a little later: a start from inside a report runs a nested frame.
function Mg_OnAppeared(n, name) hge.schedule(10, "Mg_Start") end
function Mg_Start() hge.start_current_subgame() end
function Mg_OnStarted(n, name) end

function Mg_OnTime(seconds)
  mg.seconds = seconds
  show_status()
end

-- The episode's score: 100 for the location and for each part of the
-- mini-game won, 50 for each bandit shot in the gallery's winning round.
local function episode_score()
  local score = g_user_data.loc_demo_done and 100 or 0
  for _ in pairs(g_user_data.minigame_parts_done) do score = score + 100 end
  return score + 50 * (g_user_data.minigame_bandits_shot or 0)
end

-- Each part won is kept in the save data; with every part won the mini-game
-- is, and with it the episode, whose score goes to the hall of fame.
function Mg_OnFinish(n, name)
  if mg.failed then return end
  g_user_data.minigame_parts_done = g_user_data.minigame_parts_done or {}
  g_user_data.minigame_parts_done[name] = true
  if name == "fire" then g_user_data.minigame_bandits_shot = mg.kills end
  UserData_Changed()
  local next = next_part(n)
  if next then
    mg.next = next
    hge.schedule(500, "Mg_Next")
  elseif all_done() then
    info("Well done! The mini-game is won.")
    g_user_data.minigame_done = true
    SaveUserData()
    HallOfFame_PostScore(episode_score())
    hge.schedule(1000, "Mg_Leave")
  else
    info("The gallery is won. The safe waits for the note!")
    SaveUserData()
    hge.schedule(3000, "Mg_Leave")
  end
end

function Mg_Next() begin(mg.next) end

-- Time is up before the part was won: it is failed, not won, and offered
-- again. The gallery's bandits go (closed without a report: it is not won);
-- the search's safe stays shut, and the scene takes no clicks meanwhile.
function Mg_OnTimeEnd(n, name)
  mg.failed = true
  if name == "fire" then hge.mini_game_set_property("complete", 1) end
  mg.seconds = 0
  show_status()
  info("Time is up! Try again?")
  hge.control_set_hide("mg_retry", false)
end

function Mg_OnPistols(count)
  mg.pistols = count
  show_status()
end

-- The hall of fame's answer to the score, in words for the player, shown on
-- the selector (the mini-game leads there as it posts).
local function hall_of_fame_words(code)
  if code == "SUCCESS" then return "Your score is in the hall of fame." end
  if code == "no address" then return "No hall of fame is set up: your score stays here." end
  if code == "no name" then
    return "No player name is set (the Player page sets one):\nyour score was not sent."
  end
  if code == "NOCONNECTION" or code == "TIMEOUT" then
    return "The hall of fame could not be reached:\nyour score was not sent."
  end
  if code == "INVALIDDATA" and (g_user_data.player_name or ""):find("[\128-\255]") then
    return "The hall of fame takes names in plain letters (A to Z) only:\n" ..
           "your score was not sent."
  end
  return "The hall of fame did not take your score (" .. code .. ")."
end

function HallOfFame_Told(code)
  hall_of_fame_news = hall_of_fame_words(code)
  if hge.get_current_screen_id() == "g_selector_screen" then
    hge.label_set_string("selector_news", hall_of_fame_news)
  end
end

function Mg_OnBanditKill(id, x, y)
  if mg.failed then return end
  mg.kills = mg.kills + 1
  show_status()
  if mg.kills >= BANDITS_TO_SHOOT then hge.complete_mini_game_part() end
end

function Mg_OnCitizenKill(id, x, y) info("Not the citizen!") end

function Mg_Leave() hge.fade("g_selector_screen") end

function Mg_OnButton(id, down)
  if down then return end
  if id == "mg_retry" then
    begin(mg.current)
  else
    hge.fade("g_selector_screen")
  end
end

g_escape_actions = g_escape_actions or {}
g_escape_actions.g_minigame_screen = function() Mg_OnButton("mg_back", false) end
