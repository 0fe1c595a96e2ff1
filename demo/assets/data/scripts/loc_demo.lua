-- The demo location: one scene with every item kind.
--
-- Chain: the cup's piece sends the note to the bag (it opens the safe of the
-- mini-game); the key's piece sends the key to the bag; the key opens the
-- box, which lets the gem's piece be clicked (a click on it before that is
-- answered: the box blinks and the plate says why, and how to use the key
-- once it is found); the three search items found complete the location,
-- which a burst over the scene celebrates before a dialog says well done and
-- offers the way on (the mini-game) or to stay. The mark, the coin, the bonus
-- star, the vase and the bandit are finds of their own; the counters in the
-- bar count the marks and coins; the door leads on to the mini-game until it
-- is won, then says where it led; a caught bandit stays caught. The list
-- names what to find until the player asks for pictures (and back); the
-- plate at the top tells how hot the mouse is (near something to find), and
-- now and then something else: what a find or a click was, and what Hint
-- finds nothing to show for.

-- A location needs the save data's game mode; "normal" makes completion
-- depend on the search items only.
g_user_data.game_mode = g_user_data.game_mode or "normal"

-- The bag in the bar: two slots. The inventory holds the key; the evidence
-- list the note, whose entry the location does not draw: the note's picture
-- shows in the second slot once it has landed (Loc_ShowBag). The mini-game
-- lays the evidence list out in its own panel, so each screen lays it out
-- again as it comes in.
local NOTE_SLOT = {936, 696}

function Loc_LayOutEvidence()
  hge.load_evidence_items_common({ position_columns_pairs = { NOTE_SLOT },
                                   back_sprite = "spr_note_slot" })
  hge.load_evidence_items({ { id = "note", contur_sprite = "spr_nothing",
                              founded_sprite = "spr_note", with_mouse_sprite = "spr_note" } })
end

-- (Only in the running game: the table alone is also read without the hge
-- functions.) An entry shows nothing until its item is found (the slots are
-- painted in the backdrop): the bag gives away nothing. A found key lies in
-- its slot on a plate that fills the slot, so a click anywhere there takes
-- it up; it glows while it waits there.
if hge then
  hge.load_interactive_items_common({ position_columns_pairs = { {830, 680}, {920, 680} },
                                      back_sprite = "spr_box_hl" })
  hge.load_interactive_items({ { id = "key", contur_sprite = "spr_nothing",
                                 founded_sprite = "spr_key_in_bag", with_mouse_sprite = "spr_key",
                                 loc_id = "loc_demo" } })
  Loc_LayOutEvidence()
end

local function LocButton(id, rect, text, handler)
  return { id = id, kind = "button", rect = rect, text = text, font = "main_font",
    shadow_font = "text_shadow", shadow_offset = {1, 1},
    sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
    interact_on_up = true, on_mouse_l_button = handler or "Loc_OnButton" }
end

local function LocText(id, rect, text, alignment)
  return { id = id, kind = "label", rect = rect, text = text, font = "main_font",
    shadow_font = "text_shadow", shadow_offset = {2, 2}, alignment = alignment or "left",
    alignment_vert = "middle" }
end

loc_demo = {
  background = { sprite = "scene_back", position = {0, 0} },
  on_fade_in = "Loc_OnFadeIn",
  on_field_click = "Loc_OnFieldClick",
  on_interactive_item_click = "Loc_OnInvClick",
  on_all_found = "Loc_OnAllFound",
  using_interactive_items = true,
  -- Names, unless the player chose pictures (IsImageMode).
  location_mode = "names",
  -- Hint: a glow, swelling rings and stars on the item for two seconds.
  hint_particles = { particles_magic = "hint_glow", time_emission = 2.0 },

  -- Marks and coins fly to their counters in the bar (the slot pictures are
  -- centred on these points); a click counts them in the save data
  -- ("marks_founded", "coins_founded": the clicked events make it count).
  mark_common_data = { particle_system = "spark_found", destenation_position = { {32, 692} },
    mark_fly_animation = "anim_mark_fly", on_panel_found_spr = "spr_mark_slot_found",
    on_panel_not_found_spr = "spr_mark_slot", fire_event_on_mark_clicked = "MARK_CLICKED",
    fire_event_on_mark_finish_move = "MARK_LANDED" },
  marks = { { id = "mark_1", sprite = "spr_mark", position = {140, 247}, layer = 2 } },

  coin_common_data = { particle_system = "coin_burst", destenation_position = { {128, 692} },
    coin_fly_animation = "coin_spin", on_panel_found_spr = "spr_coin_slot_found",
    on_panel_not_found_spr = "spr_coin_slot", fire_event_on_coin_clicked = "COIN_CLICKED",
    fire_event_on_coin_finish_move = "COIN_LANDED" },
  coins = { { id = "coin_1", enable = true, sprite = "spr_coin", position = {150, 556},
              layer = 2 } },

  search_items_common_data = { peace_particles = "spark_found", peace_effect_start = "click",
    peace_effect_finish = "chime", search_item_particles = "spark_found",
    search_item_on_screen_position = {230, 678, 570, 70}, search_item_free_space = {10, 0},
    search_item_render_count = 6,
    -- The names: a column of three lines in the demo font, struck out when found.
    caption_font = "main_font", caption_found_font = "font_caption_found",
    search_item_on_screen_position_text_offset = {10, 0},
    search_item_on_screen_position_caption_mode_horizontal_step = 180,
    search_item_on_screen_position_caption_mode_vertical_step = 22,
    search_item_on_screen_position_caption_mode_strike_particles = "spark_found",
    search_item_on_screen_position_caption_mode_strike_sprite_line = "spr_strike",
    search_item_on_screen_position_caption_mode_strike_sprite_line_width = 3 },
  search_items = {
    { id = "si_cup", enable = true, price = 100, sprite = "spr_cup", name = "Cup",
      evidence_item_on_location_id = "ev_note_loc",
      pieces = { { id = "p_cup", full_sprite = "spr_cup", position = {548, 248}, layer = 3 } } },
    { id = "si_key", enable = true, price = 100, sprite = "spr_key", name = "Key",
      interactive_item_on_location_id = "ii_key_loc",
      pieces = { { id = "p_key", full_sprite = "spr_key", position = {700, 500}, layer = 3 } } },
    { id = "si_gem", enable = true, price = 100, sprite = "spr_gem", name = "Gem",
      pieces = { { id = "p_gem", full_sprite = "spr_gem", position = {318, 428}, layer = 4,
                   usable_item_id = "ui_box" } } },
  },

  interactive_items_comon_data = { particle_system = "spark_found" },
  interactive_items = { { id = "ii_key_loc", id_for_episode = "key", full_sprite = "spr_key",
                          position = {700, 500} } },
  evidence_items_common_data = { particle_system = "spark_found" },
  evidence_items = { { id = "ev_note_loc", id_for_episode = "note", full_sprite = "spr_note",
                       position = {548, 248} } },

  usable_items_common_data = { },
  usable_items = { { id = "ui_box", interact_on_id = "key", position = {286, 400}, layer = 5,
                     front_anim = "anim_chest_open", highlight = "spr_chest_hl" } },
  door_items_common_data = { is_location_complete = "Door_IsLocationComplete",
                             fade_to_location = "Door_FadeToLocation" },
  door_items = { { id = "door_exit", location = "g_minigame_screen", position = {876, 194},
                   layer = 1, front_anim = "anim_door_open", highlight = "spr_door_hl",
                   highlight_opened = "spr_door_hl_open" } },
  bonus_items = { { id = "bonus_star", sprite = "spr_bonus", position = {50, 135}, layer = 2,
                    on_event = "Bonus_OnEvent", handler = "Bonus_OnClick" } },
  -- A bandit comes out every few seconds and stays three.
  bandit_common_data = { gun_load_anim = "anim_gun_load", gun_shoot_anim = "anim_gun_shoot",
                         wait_time = {1500, 1500}, appear_time = 300, visible_time = {3000, 3000},
                         particle_system = "spark_found", fire_event_on_bandit_kill = "BANDIT_SHOT" },
  bandits = { { id = "loc_bandit", sprite = "spr_loc_bandit", position = {332, 238},
                highlight = "spr_loc_bandit" } },
  -- The vase: a find of its own, which chimes and is told on the plate.
  casual_common_data = { click_effect = "chime", click_event_name = "CASUAL_FOUND" },
  casual_items = { { id = "casual_vase", sprite = "spr_casual", position = {763, 310},
                     layer = 2 } },

  -- List order is draw order; the rectangles do not overlap, so the topmost
  -- enabled control gets the mouse (the well-done dialog comes last: while
  -- it shows it takes every click). The bar along the bottom: counters and
  -- buttons, the list, the inventory.
  controls = {
    { id = "scene", kind = "post_render", rect = {0, 0, 1024, 768} },
    { id = "field", kind = "area", id_in_cpp = 10, rect = {0, 0, 1024, 660},
      on_mouse_l_button = "Loc_FieldLButton" },
    { id = "si_panel", kind = "search_items_panel", rect = {230, 678, 570, 70} },
    -- The inventory's entries stand on the panel's top edge: the slots' top.
    { id = "inv_panel", kind = "interactive_items_panel", id_in_cpp = 11,
      rect = {812, 680, 212, 88} },
    -- The note in the bag's second slot, once found.
    { id = "note_in_bag", kind = "image", rect = {NOTE_SLOT[1], NOTE_SLOT[2], 32, 32},
      sprite = "" },
    { id = "held_item", kind = "interactive_item_render", rect = {0, 0, 1, 1} },
    LocButton("btn_hint", {22, 714, 88, 32}, "Hint"),
    LocButton("btn_back", {118, 714, 88, 32}, "Back"),
    -- Clear of the gold frame by as much as the plate is.
    LocButton("btn_pictures", {894, 20, 110, 30}, "Pictures"),
    LocText("mark_count", {52, 676, 50, 32}, ""),
    LocText("coin_count", {148, 676, 60, 32}, ""),
    -- A label takes no clicks: the field under it still does.
    LocText("temperature", {312, 18, 400, 36}, "", "center"),
    { id = "well_done", kind = "dialog", back_sprite = "dialog_back", rect = {312, 280, 400, 160},
      on_show_event = {"LOC_DEMO_WELL_DONE"}, on_hide_event = {"LOC_DEMO_WELL_DONE_ANSWERED"},
      controls = {
        LocText("well_done_text", {20, 12, 360, 76}, "", "center"),
        LocButton("well_done_go_on", {40, 100, 140, 40}, "Go on", "Loc_OnWellDone"),
        LocButton("well_done_stay", {220, 100, 140, 40}, "Stay here", "Loc_OnWellDone"),
      } },
  },
}

-- The field is an area: it hands its clicks to the location.
function Loc_FieldLButton(id, down, state)
  if down then hge.screen_call_on_user_click(10) end
end

function Loc_OnFieldClick(screen_id, found, x, y, kind)
  hge.log("location field:", tostring(found), x, y, kind)
  if not found and not Door_AnswerClick(x, y) then Loc_AnswerMiss(x, y) end
end

function Loc_OnInvClick(screen_id, clicked, x, y, kind)
  hge.log("location inventory:", tostring(clicked))
end

-- The plate at the top shows a message for a while, else the hot/cold line.
local message_until = 0

function Loc_Say(text, seconds)
  message_until = hge.clock() + (seconds or 2.5)
  hge.label_set_string("temperature", text)
end

-- Where a panel entry is, by its record: nil (not found yet), "founded" or
-- "moving to menu" (in the bag, or on its way back there), "deleted" (used).
local function bag_record(category, id)
  local present, value = IsObjectIdPrecentInUserData("", category, id)
  if present == 1 then return value end
end

local function in_bag(category, id)
  local record = bag_record(category, id)
  return record == "founded" or record == "moving to menu"
end

-- A click that found nothing: on the gem while it is still in the closed
-- box, or on the closed box with an empty hand, the box blinks and the plate
-- says what opens it (once the key is found: how to use it); a padlock shows
-- a moment just above the click. A key that was carried is back on its way
-- to the bag by now (a miss drops it).
local BOX_OPEN = 2

function Loc_AnswerMiss(x, y)
  local box = hge.usable_item_get_state("ui_box")
  if box == BOX_OPEN or box == 1 then return end
  local have_key = in_bag("interactive_items", "key")
  if hge.location_is_over_si(x, y) then
    hge.location_add_error_click(800, { id = "locked", sprite = "spr_lock",
                                        position = {x, y - 28}, layer = 128 })
    hge.location_usable_blink("ui_box")
    Loc_Say(have_key and "Locked in the box. Use your key on it!"
            or "Locked in the box. Find its key!", 3)
  elseif hge.location_is_over_ui(x, y) and g_user_data.mouse_selection_id == "" then
    hge.location_usable_blink("ui_box")
    Loc_Say(have_key and "Click the key in your bag, then the box." or
            "The box is locked. Find its key!", 3)
  end
end

-- The counters in the bar: marks and coins found of those on the location.
function Loc_ShowCounters()
  hge.label_set_string("mark_count", string.format("%d/%d", g_user_data.marks_founded or 0,
                                                    #loc_demo.marks))
  hge.label_set_string("coin_count", string.format("%d/%d", g_user_data.coins_founded or 0,
                                                    #loc_demo.coins))
end

-- The bag: the note shows in its slot while it is there; what has just
-- landed is told on the plate (the entries land while the location runs; on
-- entering, what is already there is not told again).
local bag_told = {}

function Loc_ShowBag(tell)
  local note = in_bag("evidence_items", "note")
  local picture = note and "spr_note" or ""
  if hge.image_get_sprite("note_in_bag") ~= picture then
    hge.image_set_sprite("note_in_bag", picture)
  end
  local key = in_bag("interactive_items", "key")
  -- One at a time: what lands while the plate shows a message is told after.
  if tell and hge.clock() < message_until then return end
  if tell and note and not bag_told.note then
    Loc_Say("A note: it opens the mini-game's safe.", 3)
    bag_told.note = true
  elseif tell and key and not bag_told.key then
    Loc_Say("A key! It is in your bag now.", 3)
    bag_told.key = true
  else
    bag_told.note, bag_told.key = note, key
  end
end

-- A coin or a mark has landed on its counter; the program-wide events also
-- come while another screen is shown, which has no counters.
function Loc_OnLanded(event, sender)
  if hge.get_current_screen_id() == "loc_demo" then Loc_ShowCounters() end
end

-- The vase, a find of its own: told with how many such finds the location
-- has (the one clicked is recorded as found at the next update).
function Loc_OnCasualFound(event, sender)
  if hge.get_current_screen_id() ~= "loc_demo" then return end
  local found = 0
  for _, item in ipairs(loc_demo.casual_items) do
    if item.id == sender or
       IsObjectIdPrecentInUserData("loc_demo", "founded_casual_item", item.id) == 1 then
      found = found + 1
    end
  end
  Loc_Say(string.format("The vase: a find of its own (%d of %d).", found,
                        #loc_demo.casual_items), 3)
end

-- Hint found nothing to show (the events the location sends then: the gem
-- still locked, or nothing left; the door, open or to be opened, is always
-- shown until the mini-game is won): the plate says why.
function Loc_OnHintRest(event, sender)
  if hge.get_current_screen_id() ~= "loc_demo" then return end
  if event == "SEARCH_ITEM_REST" then
    Loc_Say(in_bag("interactive_items", "key") and "The gem is locked in the box: use your key!"
            or "The gem is locked in the box: find its key!", 3)
  else
    Loc_Say("All on the list is found: nothing to hint at.", 3)
  end
end

-- The bandit caught stays caught: kept in the save at once (a crash right
-- after the catch keeps it), and no bandit comes out again, on this visit
-- or a later one.
function Loc_OnBanditShot(event, sender)
  if hge.get_current_screen_id() ~= "loc_demo" then return end
  Loc_Say("Caught a bandit!")
  g_user_data.loc_demo_bandit_caught = true
  SaveUserData()
  hge.bandits_enable(false)
end

if hge then
  for event, handler in pairs({ COIN_LANDED = "Loc_OnLanded", MARK_LANDED = "Loc_OnLanded",
                                BANDIT_SHOT = "Loc_OnBanditShot",
                                CASUAL_FOUND = "Loc_OnCasualFound",
                                SEARCH_ITEM_REST = "Loc_OnHintRest",
                                NO_ITEM_REST = "Loc_OnHintRest" }) do
    if not hge.is_event_listener_added(event, handler) then
      hge.add_event_listener(event, handler)
    end
  end
end

-- The list's button names what the list can turn to.
local function show_list_button()
  hge.button_set_text("btn_pictures", g_user_data.list_pictures and "Names" or "Pictures")
end

function Loc_OnFadeIn()
  loc_demo_leaving = nil
  -- A tick left from an earlier visit waits for this screen: one is enough.
  hge.cancel("Loc_ShowTemperature")
  hge.cancel("Loc_ShowWellDone")
  message_until = 0
  if g_user_data.loc_demo_bandit_caught then hge.bandits_enable(false) end
  Door_ShowWayOn()
  Loc_LayOutEvidence()
  Loc_ShowCounters()
  Loc_ShowBag(false)
  show_list_button()
  Loc_ShowTemperature()
  -- A well-done the player has not answered yet (the game ended before it
  -- came, or while it showed) comes again.
  if g_user_data.loc_demo_well_done_due then hge.schedule(1000, "Loc_ShowWellDone") end
end

-- Names mode asks whether the player prefers pictures in the list.
function IsImageMode(screen_id)
  return g_user_data.list_pictures == true
end

-- Words a player reads, from hottest to coldest (halfway, 0, is cool).
function Loc_TemperatureText(value)
  if value >= 0.9 then return "Hot! It is right here." end
  if value >= 0.5 then return "Hot" end
  if value > 0 then return "Warm" end
  if value > -0.5 then return "Cool" end
  return "Cold"
end

local function way_on_text()
  if g_user_data.minigame_done then return "All found, and the mini-game is won!" end
  if g_user_data.loc_demo_done then return "All found! The door leads on." end
  return "All found!"
end

-- How near the mouse is to something to find, on the plate, ten times a
-- second (unless a message is being shown); with nothing left to find, the
-- way on. The plate, painted in the scene, always has its line. The bag
-- follows what lands in it.
function Loc_ShowTemperature()
  Loc_ShowBag(true)
  if hge.clock() >= message_until then
    local text = hge.screen_get_si_rest("loc_demo") == 0 and way_on_text()
                 or Loc_TemperatureText(hge.location_get_temperature())
    hge.label_set_string("temperature", text)
  end
  hge.schedule(100, "Loc_ShowTemperature")
end

-- Also called when a complete location is entered again: act once. The
-- location stays: the coin, the mark, the bonus, the bandit and the door are
-- still there. A dialog says well done and offers the mini-game or to stay;
-- it is due until the player answers it, and the save says so at once.
function Loc_OnAllFound(kind)
  if g_user_data.loc_demo_done then return end
  g_user_data.loc_demo_done = true
  g_user_data.loc_demo_well_done_due = true
  SaveUserData()
  hge.location_funbox_effect({ id = "well_done", animation = "anim_well_done",
                               position = {512, 400}, scale = 3 })
  Loc_Say("Well done!", 3)
  hge.schedule(1500, "Loc_ShowWellDone")
end

function Loc_ShowWellDone()
  if hge.dialog_get_state("well_done") ~= "hidden" then return end
  hge.label_set_string("well_done_text", "Well done! You found all three.\n" ..
    (g_user_data.minigame_done and "The mini-game is won: play it again?"
     or "The door leads on to the mini-game."))
  hge.fire_event("LOC_DEMO_WELL_DONE", "loc_demo")
end

-- The dialog is answered (Go on, Stay here, or Escape): it fades away, also
-- as the location fades out behind it (a location is kept for the next
-- visit, and would come back with the dialog still over it), and is not due
-- any more.
local function well_done_answered()
  hge.fire_event("LOC_DEMO_WELL_DONE_ANSWERED", "loc_demo")
  g_user_data.loc_demo_well_done_due = nil
  SaveUserData()
end

-- The player leaves the page by one way: Back (or Escape), Names, Go on or
-- the door, which asks once its opening has ended. The first asked is the
-- one taken; the others then do nothing on this visit (a door clicked just
-- before Back opens, and stands open for the next visit). The way taken, or
-- nil while the player stays; true when this way is taken.
function Loc_Leave(way)
  if loc_demo_leaving then return false end
  loc_demo_leaving = way
  return true
end

local function to_the_minigame(location)
  if not hge.is_loaded_screen(location) then
    hge.load_screen("assets/data/scripts/screen_minigame.lua", location, "minigame")
  end
  hge.fade(location)
end

-- Go on: through the door's way to the mini-game; Stay here: back to the
-- scene, whose door still leads on.
function Loc_OnWellDone(id, down)
  if down then return end
  well_done_answered()
  if id == "well_done_go_on" and Loc_Leave("go on") then to_the_minigame("g_minigame_screen") end
end

-- True when the button changes the page.
function Loc_OnButton(id, down)
  if down then return false end
  if id == "btn_hint" then
    hge.location_show_hint()
  elseif id == "btn_pictures" then
    return Loc_ToggleList()
  elseif Loc_Leave("back") then
    hge.fade("g_selector_screen")
    return true
  end
  return false
end

-- Pictures: the list turns to pictures a moment later. Names: a list turns
-- to names only as its location is built, so the location fades to black
-- and comes back built again, with names (Screen_BuildAgain), unless the
-- player is already leaving. True when the page changes.
function Loc_ToggleList()
  if not g_user_data.list_pictures then
    g_user_data.list_pictures = true
    UserData_Changed()
    hge.location_to_image_mode(300)
    show_list_button()
    return false
  end
  if not Loc_Leave("names") then return false end
  g_user_data.list_pictures = false
  UserData_Changed()
  Screen_BuildAgain("loc_demo", "assets/data/scripts/loc_demo.lua", "location")
  return true
end

-- Escape: answers the dialog with Stay here, else leaves as Back does (and,
-- as Back, does nothing once the player is leaving by another way).
g_escape_actions = g_escape_actions or {}
g_escape_actions.loc_demo = function()
  local dialog = hge.dialog_get_state("well_done")
  if dialog == "visible" then well_done_answered() end
  if dialog ~= "hidden" then return false end
  return Loc_OnButton("btn_back", false)
end

-- The door leads on to the mini-game, on every visit, until the mini-game is
-- won; from then on it stands open and inert, whether the player ever used
-- it or went on by the well-done dialog (the program asks only a door that
-- was used whether the place behind it is complete, and only as the location
-- is built: a location kept from an earlier visit is told as it comes in).
local DOOR_COMPLETE = 4

function Door_IsLocationComplete(location)
  return g_user_data.minigame_done == true
end

function Door_ShowWayOn()
  if Door_IsLocationComplete("g_minigame_screen") then
    hge.door_item_set_state("door_exit", DOOR_COMPLETE)
  end
end

-- A click on the door standing open and inert (the program hands it over as
-- a click that found nothing) says where the door led. True when answered.
function Door_AnswerClick(x, y)
  if hge.door_item_get_state("door_exit") ~= DOOR_COMPLETE then return false end
  local door = loc_demo.door_items[1].position
  local _, _, width, height = hge.sprite_get_rect("spr_door_hl_open")
  if x < door[1] or y < door[2] or x >= door[1] + width or y >= door[2] + height then
    return false
  end
  Loc_Say("Mini-game won: the selector replays it.", 3)
  return true
end

-- Called on every update after the door has opened, and by a click on the
-- open door: leave once, unless the player is leaving by another way.
function Door_FadeToLocation(location)
  if Loc_Leave("door") then to_the_minigame(location) end
end

-- The bonus star shows from the start; taking it is a find of its own.
function Bonus_OnEvent(event_name, sender, screen_id)
  return 2
end

function Bonus_OnClick(screen_id, item_id, x, y, key, param)
  Loc_Say("A bonus star!")
  return 1
end
