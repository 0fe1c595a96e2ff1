-- The first script: the save data table and the entry points the program
-- calls by name.

g_user_data = g_user_data or {}

local function serialize(value, indent)
  local kind = type(value)
  if kind == "string" then return string.format("%q", value) end
  if kind ~= "table" then return tostring(value) end
  local lines = {"{"}
  for key, item in pairs(value) do
    local name = type(key) == "string" and string.format("[%q]", key) or "[" .. tostring(key) .. "]"
    lines[#lines + 1] = indent .. "  " .. name .. " = " .. serialize(item, indent .. "  ") .. ","
  end
  lines[#lines + 1] = indent .. "}"
  return table.concat(lines, "\n")
end

-- Every location leave, and closing the window when no exit handler is set.
function SaveUserData()
  local file = io.open(hge.get_path_to_user_data() .. "save.tbl", "wb")
  if file then
    file:write("g_user_data = ", serialize(g_user_data, ""), "\n")
    file:close()
  end
end

-- The window's close button (not on the splash screen).
function CommonInterface_OnGameWindowClose()
  SaveUserData()
  hge.close_window(true)
end

-- Every screen change.
function OnChangeScreenCallback(from_id, to_id)
end

-- Switching between window and full screen.
function ChangeVideoMode(windowed)
end

-- The demo has one episode: every screen is registered up front.
function LoadNextEpisodeScreens(screen_id)
end

function SaveDataToUserData(screen_id, category, object_id, value)
  g_user_data[screen_id] = g_user_data[screen_id] or {}
  g_user_data[screen_id][category] = g_user_data[screen_id][category] or {}
  g_user_data[screen_id][category][object_id] = value
end

function IsObjectIdPrecentInUserData(screen_id, category, object_id)
  local screen = g_user_data[screen_id]
  local values = screen and screen[category]
  local value = values and values[object_id]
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
  g_user_data.screen_animations[screen_id .. "/" .. id] = name
end
