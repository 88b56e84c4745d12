// UPDATE is set by the agent when a manager wrote VALUE; the diagram takes it and clears the mark.
load 0
store this[UPDATE]
ret
