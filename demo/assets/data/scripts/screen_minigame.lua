-- The demo's mini-game: an item search (the safe opens with the note from the
-- evidence panel) and a shooting gallery (five bandits, or the clock), played
-- in turn; then back to the selector.

local search_game = {
  game_type = "search", round_time = 60,
  usable_items = {
    { id = "mg_safe", interact_on_id = "note", position = {736, 424}, layer = 1,
      front_anim = "anim_safe_open", highlight = "spr_safe_hl" },
  },
}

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
                       gun_recharge_anim = "anim_gun_reload", gun_pistols_count = 3,
                       probability = 0.55, kills_to_max = 5,
                       wait_time_min = {800, 1500}, visible_time_min = {1500, 2500},
                       wait_time_max = {300, 600}, visible_time_max = {800, 1200},
                       on_gun_update_pistols_count = "Mg_OnPistols",
                       on_bandit_kill = "Mg_OnBanditKill", on_citizen_kill = "Mg_OnCitizenKill" },
  sub_games = { },
  controls = {
    { id = "mg_layer", kind = "post_render", rect = {0, 0, 1024, 768} },
    { id = "mg_field", kind = "area", id_in_cpp = 10, rect = {0, 0, 1024, 660},
      on_mouse_l_button = "Mg_FieldLButton" },
    { id = "mg_panel", kind = "area", id_in_cpp = 13, rect = {812, 670, 212, 98},
      on_mouse_l_button = "Mg_PanelLButton" },
    { id = "mg_info", kind = "label", rect = {312, 680, 400, 40}, text = "",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {2, 2},
      alignment = "center", alignment_vert = "middle" },
    { id = "mg_back", kind = "button", rect = {56, 690, 120, 40}, text = "Back",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
      sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
      interact_on_up = true, on_mouse_l_button = "Mg_OnButton" },
  },
}

-- The search needs the evidence panel, which the location scripts fill.
if hge.load_evidence_items then
  hge.load_evidence_items_common({ position_columns_pairs = { {860, 700} },
                                   back_sprite = "spr_note_slot" })
  hge.load_evidence_items({ { id = "note", contur_sprite = "spr_nothing",
                              founded_sprite = "spr_note", with_mouse_sprite = "spr_note" } })
  table.insert(g_minigame_screen.sub_games, search_game)
end
table.insert(g_minigame_screen.sub_games, fire_game)

local function info(text)
  if hge.label_set_string then hge.label_set_string("mg_info", text) end
end

function Mg_FieldLButton(id, down) if down then hge.screen_call_on_user_click(10) end end
function Mg_PanelLButton(id, down) if down then hge.screen_call_on_user_click(13) end end

-- A part starts over with its full round time, also on a second visit.
local function begin(n)
  hge.set_current_game_part_index(n)
  hge.mini_game_set_property("timeleft", g_minigame_screen.sub_games[n].round_time)
  hge.start_current_subgame_appeare()
  hge.mini_game_set_property("appeared", 1)
end

-- Runs after every sub-game has been loaded for the screen. What the save
-- data keep (a safe opened with the note) comes back first.
function Mg_OnFadeIn()
  hge.sync_screen("g_minigame_screen")
  g_mg_kills = 0
  begin(1)
end

function Mg_OnChange(n, name, old_n, old_name)
  info(name == "fire" and "Shoot five bandits, spare the citizen"
       or "Open the safe: carry the note onto it")
end

-- Started a little later: a start from inside a report runs a nested frame.
function Mg_OnAppeared(n, name) hge.schedule(10, "Mg_Start") end
function Mg_Start() hge.start_current_subgame() end
function Mg_OnStarted(n, name) end
function Mg_OnTime(seconds) end

-- The episode's score: 100 for the location and for each finished part of
-- the mini-game, 50 for each bandit shot.
local function episode_score()
  local score = g_user_data.loc_demo_done and 100 or 0
  for _ in pairs(g_user_data.minigame_parts_done) do score = score + 100 end
  return score + 50 * g_mg_kills
end

-- Each finished part is kept in the save data; the last one finishes the
-- mini-game, and with it the episode, whose score goes to the hall of fame.
function Mg_OnFinish(n, name)
  g_user_data.minigame_parts_done = g_user_data.minigame_parts_done or {}
  g_user_data.minigame_parts_done[name] = true
  if n < #g_minigame_screen.sub_games then
    g_mg_next = n + 1
    hge.schedule(500, "Mg_Next")
  else
    info("Well done")
    g_user_data.minigame_done = true
    SaveUserData()
    HallOfFame_PostScore(episode_score())
    hge.schedule(1000, "Mg_Leave")
  end
end

function Mg_Next() begin(g_mg_next) end

-- The shooting gallery never finishes by itself.
function Mg_OnTimeEnd(n, name) hge.complete_mini_game_part() end

function Mg_OnPistols(count) end

function Mg_OnBanditKill(id, x, y)
  g_mg_kills = g_mg_kills + 1
  if g_mg_kills >= 5 then hge.complete_mini_game_part() end
end

function Mg_OnCitizenKill(id, x, y) info("Not the citizen!") end

function Mg_Leave() hge.fade("g_selector_screen") end

function Mg_OnButton(id, down) if not down then hge.fade("g_selector_screen") end end

g_escape_actions = g_escape_actions or {}
g_escape_actions.g_minigame_screen = function() Mg_OnButton("mg_back", false) end
