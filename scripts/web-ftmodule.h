/* The font modules of the browser build's FreeType (scripts/web-deps.sh puts
 * this file in place of the source's own list). The page draws only the
 * game's own OpenType faces with CFF outlines: their driver, what it stands
 * on, and the anti-aliased renderer. The CFF driver hints lightly by itself,
 * so the auto-hinter is never asked for, as on the desktop; the other font
 * formats and renderers would only be code the page downloads and never runs. */

FT_USE_MODULE(FT_Driver_ClassRec, cff_driver_class)
FT_USE_MODULE(FT_Module_Class, psaux_module_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, pshinter_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)

/* EOF */
