extends Node2D
# Quits at its first drawn frame; the benchmark times the process from outside.

var frames = 0

func _process(_delta):
	frames += 1
	# The first _process runs before the first frame is drawn; the second after it.
	if frames == 2:
		print("first frame")
		get_tree().quit()
