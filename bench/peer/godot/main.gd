extends Node2D
# 2,000 sprites (--sprites=N) from one atlas drifting and bouncing over
# 1080 x 1920, moved by one script as Skyhop's scene moves them by one
# behaviour. The same random numbers (a 32-bit LCG) place them. With
# --trimmed each sprite draws only the part of its region that is not clear
# (the atlas's "trim"), where the whole region would sit, as Skyhop's quads
# do. Once a second it prints its frames.

const HALF_W = 540.0
const HALF_H = 960.0
const PPU = 100.0

var movers = []
var state = 12345
var frames = 0
var started_ms = 0
var last_tick_ms = 0
var seconds = 10.0
var sprites = 2000
var trimmed = false

func next_random():
	state = (state * 1664525 + 1013904223) & 0xffffffff
	return float(state >> 8) / float(1 << 24)

func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--seconds="):
			seconds = float(arg.substr(10))
		elif arg.begins_with("--sprites="):
			sprites = int(arg.substr(10))
		elif arg == "--trimmed":
			trimmed = true
	var image = Image.new()
	image.load("res://atlas.png")
	var texture = ImageTexture.new()
	texture.create_from_image(image, Texture.FLAG_FILTER)
	var file = File.new()
	file.open("res://atlas.json", File.READ)
	var description = parse_json(file.get_as_text())
	file.close()
	var rects = []
	var offsets = []
	for s in description["sprites"]:
		if trimmed and s.has("trim"):
			var t = s["trim"]
			rects.append(Rect2(s["x"] + t[0], s["y"] + t[1], t[2], t[3]))
			# The trim's centre from the whole region's, y down as in the image.
			offsets.append(Vector2(t[0] + t[2] * 0.5 - s["w"] * 0.5, t[1] + t[3] * 0.5 - s["h"] * 0.5))
		else:
			rects.append(Rect2(s["x"], s["y"], s["w"], s["h"]))
			offsets.append(Vector2.ZERO)
	for i in range(sprites):
		var sprite = Sprite.new()
		sprite.texture = texture
		sprite.region_enabled = true
		sprite.region_rect = rects[i % rects.size()]
		sprite.offset = offsets[i % rects.size()]
		var x = (next_random() * 2.0 - 1.0) * HALF_W
		var y = (next_random() * 2.0 - 1.0) * HALF_H
		var vx = (next_random() * 2.0 - 1.0) * 2.0 * PPU
		var vy = (next_random() * 2.0 - 1.0) * 2.0 * PPU
		sprite.position = Vector2(HALF_W + x, HALF_H - y)
		add_child(sprite)
		movers.append([sprite, x, y, vx, vy])
	started_ms = OS.get_ticks_msec()
	last_tick_ms = started_ms

func _process(delta):
	for m in movers:
		m[1] += m[3] * delta
		m[2] += m[4] * delta
		if m[1] < -HALF_W or m[1] > HALF_W:
			m[3] = -m[3]
		if m[2] < -HALF_H or m[2] > HALF_H:
			m[4] = -m[4]
		m[0].position = Vector2(HALF_W + m[1], HALF_H - m[2])
	frames += 1
	# Once a second: frames so far, the clock, the last frame's 2D draw calls.
	var now = OS.get_ticks_msec()
	if now - last_tick_ms >= 1000:
		last_tick_ms = now
		print("tick ", frames, " ", now, " ", Performance.get_monitor(Performance.RENDER_2D_DRAW_CALLS_IN_FRAME))
	if now - started_ms >= seconds * 1000.0:
		get_tree().quit()
