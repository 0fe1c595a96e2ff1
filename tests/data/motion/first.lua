-- First script of the motion tests: a call log that the tests read back.
g_user_data = {}
calls = {}

function note(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring(select(i, ...)) end
  calls[#calls + 1] = table.concat(parts, " ")
end

screen_animation = ""
function GetScreenAnimation(screen, id)
  note("get", screen, id)
  return screen_animation
end
function SetScreenAnimation(screen, id, name) note("set", screen, id, name) end
function stage(name) note("stage", name) end
function finished(holder, entity) note("finished", holder, entity) end
