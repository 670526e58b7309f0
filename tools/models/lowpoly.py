"""Shared helpers of the model scripts: low-poly parts with flat faces and one colour each, joined
into one mesh per model and written as a glTF 2.0 binary with vertex colours (no textures).

The scripts run inside Blender (Debian's `blender` package; its glTF exporter needs python3-numpy):

    blender -b --factory-startup -P tools/models/towers.py

Every size and position here is in the game's own axes: x to the right, y up, z forward (the way
a tower's barrel and an enemy's face point). Blender's z is up and its y forward, so a point
(x, y, z) goes to Blender as (x, z, y); the game's loader undoes the exporter's y-up turn and that
swap, so what is forward here is forward in the game.

Colours are written as float colours, which the exporter keeps as they are: the game draws them
without a gamma step, so what is given here is what shows. A colour's alpha says how much of the
material's picture shows on that face (1, the default, everywhere but where a part asks for 0): a
crate shows its item's picture on its faces and none on its wooden frame.
"""
import math
import os
import random

import bmesh
import bpy
from mathutils import Matrix, Vector

OUT = os.environ.get("SPIREGUARD_MODELS_OUT") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models")


def _to_blender(v):
    return Vector((v[0], v[2], v[1]))


# A model's far level stands in for it when it is drawn small: below about this many pixels across
# (the game's renderer decides, with a margin), where a part a few pixels wide shows as a dot or a
# smudge whatever its facets. It keeps every part, colour and outline and spends fewer triangles
# on the small round ones: a ball this small becomes a double pyramid, a thin cylinder or cone four
# or three sides.
FAR_SMALL_BALL = 0.16      # radius in the game's units, after the part's and the model's scale
FAR_THIN_CYLINDER = 0.11   # the larger of its two radii, the same way

# A model's shadow caster stands in for every level of it in the sun's shadow map, whose texels are
# about 8 cm of ground each: it is the far level without the parts under about a texel and a half
# (eyes, studs, small spikes), whose shadow is a smudge or nothing, and with coarser round parts,
# whose outline a shadow a few texels across does not show.
SHADOW_SMALL = 0.12        # a part whose largest side (or diameter) is under this casts nothing
SHADOW_ROUND = 0.3         # a ball under this radius is a double pyramid, a cylinder five sides


def _rgba(color):
    """A colour given as RGB or RGBA, as the RGBA a corner point keeps."""
    return tuple(color) + (1.0,) * (4 - len(color))


class Model:
    """One model: parts added in the game's axes, then `save(name)` writes assets/models/NAME.glb.
    `far=True` draws its far level: the same parts, the small round ones with fewer facets (a build
    may also test `far` and leave out parts that do not read that small)."""

    def __init__(self, far=False, size=1.0, shadow=False):
        self.bm = bmesh.new()
        # one colour a corner point: every part has corners of its own, and Blender's glTF exporter
        # (3.4) reads a face-corner colour by the corner's point number, which paints later parts
        # with the colours of earlier ones
        self.color = self.bm.verts.layers.float_color.new("Col")
        self.uv = self.bm.loops.layers.uv.new("UV")
        self.has_pictures = False
        self.shadow = shadow  # the shadow caster: the far level, coarser still
        self.far = far or shadow
        self.size = size  # how the game scales the whole model, for the far level's measures
        self.far_level = None  # the name of this model's far level, written into the file
        self.shadow_level = None  # and of its shadow caster
        self.parts = []  # (faces, convex) of each part added
        self.stands = False  # stands on y = 0 (an enemy, a tower's base): its underside never shows

    def _paint(self, verts, color, convex=True):
        faces = {f for v in verts for f in v.link_faces}
        rgba = _rgba(color)
        for f in faces:
            f.smooth = False
        for v in verts:
            v[self.color] = rgba
        # every part is a closed convex solid but a roughened ball and a lone triangle: the far
        # level leaves out the faces that lie inside another one
        self.parts.append((list(faces), convex))
        return faces

    def _casts_nothing(self, largest):
        """A shadow caster leaves out a part `largest` across at its own scale."""
        return self.shadow and largest * self.size < SHADOW_SMALL

    def _leave_out_hidden_faces(self):
        """The far level leaves out the faces nothing shows from any side: those inside another
        part (a head's lower half in a body, a window set into a wall, the faces two stacked parts
        press together) and, on a model that stands on the ground, those lying flat on it facing
        down. A software rasteriser shades such a face before the depth test finds it covered."""
        self.bm.normal_update()
        eps = 1e-4
        solids = []
        for faces, convex in self.parts:
            if convex:
                solids.append((set(faces), [(f.normal.copy(), f.normal.dot(f.verts[0].co)) for f in faces]))
        hidden = []
        for faces, _ in self.parts:
            for f in faces:
                if self.stands and f.normal.z < -0.999 and all(abs(v.co.z) < eps for v in f.verts):
                    hidden.append(f)
                    continue
                own = f.normal.dot(f.verts[0].co)
                for others, planes in solids:
                    if f in others:
                        continue
                    # a face on the other's surface and facing out with it still shows
                    if any(n.dot(f.normal) > 0.999 and abs(own - d) < eps for n, d in planes):
                        continue
                    if all(n.dot(v.co) <= d + eps for v in f.verts for n, d in planes):
                        hidden.append(f)
                        break
        bmesh.ops.delete(self.bm, geom=hidden, context="FACES")

    def _place(self, verts, at, rotate, scale):
        m = Matrix.Identity(4)
        if scale is not None:
            s = scale if isinstance(scale, (tuple, list)) else (scale, scale, scale)
            m = Matrix.Diagonal(Vector((s[0], s[2], s[1], 1.0))) @ m
        if rotate:
            # degrees about the game's x, y and z, applied z, then x, then y as in the scene files; the
            # game's axes are left-handed, Blender's right-handed, so each angle turns the other way
            rx, ry, rz = rotate
            m = Matrix.Rotation(math.radians(-rz), 4, "Y") @ m
            m = Matrix.Rotation(math.radians(-rx), 4, "X") @ m
            m = Matrix.Rotation(math.radians(-ry), 4, "Z") @ m
        m = Matrix.Translation(_to_blender(at)) @ m
        bmesh.ops.transform(self.bm, matrix=m, verts=verts)

    def box(self, size, at=(0, 0, 0), color=(1, 1, 1), rotate=None, open_ends=False):
        """A box `size` (x, y, z) across, centred on `at`. `open_ends`: without its two faces across
        its own y, for the links of a chain whose ends lie inside the next link."""
        if self._casts_nothing(max(size)):
            return []
        verts = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        if open_ends:
            # the game's y is Blender's z
            ends = [f for f in {f for v in verts for f in v.link_faces} if abs(f.normal.z) > 0.99]
            bmesh.ops.delete(self.bm, geom=ends, context="FACES_ONLY")
        self._paint(verts, color, convex=not open_ends)
        self._place(verts, at, rotate, size)
        return verts

    def disc(self, radius, at=(0, 0, 0), color=(1, 1, 1), segments=8):
        """A flat round of `segments` sides lying on `at`, seen from above only."""
        if self._casts_nothing(2 * radius):
            return []
        made = bmesh.ops.create_circle(self.bm, cap_ends=True, cap_tris=False, segments=segments, radius=radius)
        verts = made["verts"]
        self._paint(verts, color, convex=False)
        self._place(verts, at, None, None)
        return verts

    def picture_box(self, size, at=(0, 0, 0), color=(1, 1, 1)):
        """A box with the whole picture on each of its faces."""
        verts = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        faces = self._paint(verts, color)
        for f in faces:
            n = f.normal
            # two axes across the face, in Blender's axes, for the picture's u and v
            if abs(n.z) > 0.5:
                u, v = (0, 1) if n.z > 0 else (0, 1)
            elif abs(n.x) > 0.5:
                u, v = 1, 2
            else:
                u, v = 0, 2
            for loop in f.loops:
                co = loop.vert.co
                su = co[u] + 0.5
                if (abs(n.x) > 0.5 and n.x < 0) or (abs(n.y) > 0.5 and n.y > 0):
                    su = 1.0 - su
                loop[self.uv].uv = (su, co[v] + 0.5)
        self.has_pictures = True
        self._place(verts, at, None, size)
        return verts

    def cylinder(self, radius, height, at=(0, 0, 0), color=(1, 1, 1), segments=8, top=None, rotate=None,
                 scale=None):
        """An upright prism of `segments` sides standing on `at` (its base), `top` the top radius
        (a cone at 0, a frustum in between)."""
        top = radius if top is None else top
        if self._casts_nothing(max(2 * max(radius, top), height) * _largest(scale)):
            return []
        if self.far:
            widest = max(radius, top) * _largest(scale) * self.size
            if widest < FAR_THIN_CYLINDER:
                segments = min(segments, 3 if top <= 0.0 and widest < FAR_THIN_CYLINDER / 2 else 4)
            elif self.shadow and widest < SHADOW_ROUND:
                segments = min(segments, 5)
        verts = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments, radius1=radius,
                                      radius2=max(top, 0.0), depth=height)["verts"]
        bmesh.ops.translate(self.bm, vec=Vector((0, 0, height / 2)), verts=verts)
        if top <= 0.0:
            bmesh.ops.remove_doubles(self.bm, verts=[v for v in verts if v.is_valid], dist=1e-5)
            verts = [v for v in verts if v.is_valid]
        self._paint(verts, color)
        self._place(verts, at, rotate, scale)
        return verts

    def ball(self, radius, at=(0, 0, 0), color=(1, 1, 1), detail=1, scale=None, rough=0.0, seed=0):
        """An icosphere; `rough` pushes its corners in and out for a stone's look."""
        if self._casts_nothing(2 * radius * _largest(scale)):
            return []
        small = SHADOW_ROUND if self.shadow else FAR_SMALL_BALL
        if self.far and radius * _largest(scale) * self.size < small:
            # two four-sided pyramids base to base: 8 triangles for the icosphere's 20 or more
            verts = bmesh.ops.create_uvsphere(self.bm, u_segments=4, v_segments=2, radius=radius)["verts"]
        else:
            verts = bmesh.ops.create_icosphere(self.bm, subdivisions=detail, radius=radius)["verts"]
        if rough:
            rng = random.Random(seed)
            for v in verts:
                v.co *= 1.0 + rng.uniform(-rough, rough)
        self._paint(verts, color, convex=not rough)
        self._place(verts, at, None, scale)
        return verts

    def wedge(self, size, at=(0, 0, 0), color=(1, 1, 1), rotate=None):
        """A box whose top edge runs along z at the middle: a roof, an ear, a fin."""
        if self._casts_nothing(max(size)):
            return []
        verts = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        for v in verts:
            if v.co.z > 0:
                v.co.x = 0.0
        bmesh.ops.remove_doubles(self.bm, verts=verts, dist=1e-5)
        verts = [v for v in verts if v.is_valid]
        self._paint(verts, color)
        self._place(verts, at, rotate, size)
        return verts

    def triangle(self, points, color, corner_colors=None):
        """One flat triangle through three points, its front seen with them running anticlockwise
        from above (as the terrain's are given). `corner_colors`: one colour a point instead, blended
        across the face."""
        verts = [self.bm.verts.new(_to_blender(p)) for p in points]
        # the swap of y and z mirrors, and so does going from the game's left-handed axes to
        # Blender's right-handed ones: the two cancel, and the order stays as it is
        face = self.bm.faces.new(verts)
        self._paint(verts, color, convex=False)
        for v, c in zip(verts, corner_colors or []):
            v[self.color] = _rgba(c)
        return face

    def ring_of(self, count, radius, y, make):
        """Calls make(x, z, angle_degrees) at `count` points round the y axis."""
        for i in range(count):
            a = 2 * math.pi * i / count
            make(radius * math.sin(a), radius * math.cos(a), math.degrees(a))

    def save(self, name):
        mesh = bpy.data.meshes.new(name)
        self.bm.normal_update()
        self.bm.to_mesh(mesh)
        self.bm.free()
        # the float colours live on the corner points; the exporter reads the active colour attribute
        mesh.color_attributes.active_color = mesh.color_attributes["Col"]
        obj = bpy.data.objects.new(name.replace("/", "_"), mesh)
        # the exporter writes an object's own properties as its node's extras, where the game looks
        # for the far level and the shadow caster
        if self.far_level:
            obj["far_level"] = self.far_level
        if self.shadow_level:
            obj["shadow_level"] = self.shadow_level
        bpy.context.scene.collection.objects.link(obj)
        for other in bpy.context.scene.objects:
            other.select_set(other == obj)
        bpy.context.view_layer.objects.active = obj
        path = os.path.join(OUT, name + ".glb")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_colors=True,
                                  export_materials="NONE", export_texcoords=self.has_pictures, export_normals=True,
                                  export_apply=True, export_yup=True, export_extras=bool(self.far_level or self.shadow_level))
        bpy.data.objects.remove(obj)
        bpy.data.meshes.remove(mesh)
        print("wrote", os.path.relpath(path))


def _largest(scale):
    if scale is None:
        return 1.0
    return max(abs(s) for s in scale) if isinstance(scale, (tuple, list)) else abs(scale)


def save_levels(name, build, size=1.0, stands=False):
    """Writes NAME, its far level NAME_far and its shadow caster NAME_shadow, all drawn by
    `build(model)`; NAME names the other two. A level that would spare no face is not written, and
    the model stands for it. `size`: the scale the game draws the model at (a falling rock is half a
    unit across); `stands`: it stands on the ground at y = 0, so its underside never shows."""
    near, far, shadow = Model(), Model(far=True, size=size), Model(size=size, shadow=True)
    for m in (near, far, shadow):
        build(m)
    for m in (far, shadow):
        m.stands = stands
        m._leave_out_hidden_faces()
    faces = len(near.bm.faces)
    if len(far.bm.faces) < faces:
        near.far_level = name + "_far"
        faces = len(far.bm.faces)
    else:
        far.bm.free()
        far = None
    if len(shadow.bm.faces) < faces:
        near.shadow_level = name + "_shadow"
    else:
        shadow.bm.free()
        shadow = None
    near.save(name)
    if far:
        far.save(name + "_far")
    if shadow:
        shadow.save(name + "_shadow")


def start():
    """An empty scene: nothing of Blender's default cube, camera or light goes into a model."""
    bpy.ops.wm.read_factory_settings(use_empty=True)


def shade(color, factor):
    return tuple(min(1.0, c * factor) for c in color[:3])
