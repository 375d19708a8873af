/* The four Liberation Sans faces, stored in the library as read-only byte arrays.
   The build passes the folder that holds the TrueType files to the assembler's
   include path, where .incbin looks for them. */

.macro morvik_embed_face name, file
    .section .rodata.morvik_font_\name, "a", @progbits
    .balign 16
    .globl morvik_font_\name
    .hidden morvik_font_\name
    .type morvik_font_\name, @object
morvik_font_\name:
    .incbin "\file"
morvik_font_\name\()_end:
    .size morvik_font_\name, morvik_font_\name\()_end - morvik_font_\name
    .balign 8
    .globl morvik_font_\name\()_size
    .hidden morvik_font_\name\()_size
    .type morvik_font_\name\()_size, @object
morvik_font_\name\()_size:
    .quad morvik_font_\name\()_end - morvik_font_\name
    .size morvik_font_\name\()_size, 8
.endm

morvik_embed_face regular, LiberationSans-Regular.ttf
morvik_embed_face bold, LiberationSans-Bold.ttf
morvik_embed_face italic, LiberationSans-Italic.ttf
morvik_embed_face bold_italic, LiberationSans-BoldItalic.ttf

.section .note.GNU-stack, "", @progbits
