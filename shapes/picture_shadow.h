#pragma once
// The shadow of a picture shape (bitmap and metafile pictures): the frame's parallelogram moved by
// the shadow transform, filled with the shadow brush laid over the unturned frame and outlined in
// the shadow's back colour.

class CDC;
class CExtendObj;

void DrawPictureShadow(CExtendObj& shape, CDC* ctx);
