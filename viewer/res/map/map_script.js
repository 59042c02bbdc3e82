// The map pages' script: the page functions the viewer calls (Createline, CreateGridLine,
// CreateMaker, AddCrashPos, GetCrashPos, ClearCrashPos) and the two-second display cycle. Each
// page defines host() (the object whose JS2C_ methods reach the viewer), pictureBase() (where
// the marker pictures are), initialize() and showDone() (the end of each display cycle).
"use strict";

var VECT_SO = 7;                 // the over-speed event kind

var map = null;                  // the map object
var m = null;                    // the current-position marker
var lastJpgNum = -1;             // frame of the last drawn position; -1 = redraw at the next chance
var lastCentred = false;         // whether the map was centred on that position
var isinit = false;              // the map-creation step has run once
var isinitconnect = false;       // the map library has loaded and the map exists
var gridpoints = [];             // positions of the current recording's track
var gridJpgNumList = [];         // their frame numbers
var p1 = [];                     // polylines of the travelled part
var gp = [];                     // polylines of the remaining part
var points = [[], []];           // the former and latter group tracks
var JpgNumList = [[], []];
var ps = [null, null];           // their polylines
var MarkerList = [];             // the event points, in the order they were added
var fncarr = [];                 // the two scan orders of GetCrashPos
var isfncarr = [];               // and their skip tests

// Event-point pictures by event kind, and the shadow under each of them; the page says where
// its pictures are (pictureBase).
var iconurl = [300, 300, 300, 300, 300, 302, 305, 312, 307, 301, 298, 299].map(function (id) {
    return pictureBase() + id;
});
var g_shadow = pictureBase() + 303;

function CrashPoint(color, marker, lat, lng, valid, speed, direction, span,
                    levelx, levely, levelz, ifile, igrid, ipos) {
    this.color = color;
    this.marker = marker;
    this.lat = lat;
    this.lng = lng;
    this.valid = valid;
    this.speed = speed;
    this.direction = direction;
    this.span = span;
    this.levelx = levelx;
    this.levely = levely;
    this.levelz = levelz;
    this.ifile = ifile;
    this.igrid = igrid;
    this.ipos = ipos;
}

function field(id) {
    return document.getElementById(id);
}

// A hidden field as a number; an empty field reads 0.
function numberField(id) {
    var value = Number(field(id).value);
    return isNaN(value) ? 0 : value;
}

// The cycle goes on whatever one turn of it meets: a failed drawing must not stop the polling.
function show() {
    try {
        showOnce();
    } finally {
        setTimeout(show, 2000);
    }
}

function showOnce() {
    var lng = numberField("map_x");
    var lat = numberField("map_y");
    if (lng < 1000.0 && lat < 1000.0) {
        if (ConnectTest()) {
            var status = field("map_status").value.toLowerCase();
            if (status !== "pause" && status !== "stop") {
                if ((lat !== 0 && lng !== 0) || lastJpgNum === -1)
                    CreateMaker(status !== "running");
            }
        }
    } else if (!isinit) {
        isinit = true;
        CreateMap();
    }
    showDone();
}

// The start position and the show-info flag are not needed to make the map: it is centred by the
// first position drawn.
function CreateMap() {
    ConnectTest();
}

function ConnectTest() {
    if (!host().JS2C_ConnectTest()) {
        isinitconnect = false;
        return false;
    }
    if (!isinitconnect) {
        var script = document.createElement("script");
        script.src = host().JS2C_GetMapURL();
        document.body.appendChild(script);
    }
    return isinitconnect;
}

function loadLibs() {
    map = new google.maps.Map(field("map_canvas"), {
        zoom: 14,
        backgroundColor: "#FFFFFF",
        center: new google.maps.LatLng(-90.0, 0.0),
        mapTypeId: google.maps.MapTypeId.ROADMAP,
        streetViewControl: true,
        overviewMapControl: false,
        zoomControl: true,
        mapTypeControl: true,
        scaleControl: true
    });
    m = null;
    window.onerror = function () { return true; };
    host().JS2C_OnInitHtml();
    isinitconnect = true;
    map.getStreetView().setOptions({
        linksControl: true,
        panControl: false,
        addressControl: false,
        zoomControl: true,
        fullscreenControl: false,
        enableCloseButton: true
    });
}

// Host arrays come as plain numbers; they cross as 32-bit floats.
function toFloats(value) {
    return Array.isArray(value) ? new Float32Array(value) : new Float32Array(0);
}

// Takes (latitude, longitude, frame) triples into positions and frame numbers.
function readTriples(data, positions, frames) {
    if (data.length <= 1)
        return;
    for (var i = 0; i + 2 < data.length; i += 3) {
        positions.push(new google.maps.LatLng(data[i], data[i + 1]));
        frames.push(data[i + 2]);
    }
}

function Createline() {
    lastJpgNum = -1;
    for (var k = 0; k < 2; k++) {
        if (ps[k])
            ps[k].setMap(null);
        ps[k] = null;
    }
    if (numberField("flag_draw") !== 1)
        return;
    for (var t = 0; t < 2; t++) {
        points[t] = [];
        JpgNumList[t] = [];
        var data = toFloats(host().JS2C_GetGPSData(t === 0));
        if (data.length <= 1)
            continue;
        readTriples(data, points[t], JpgNumList[t]);
        ps[t] = new google.maps.Polyline({
            path: points[t],
            strokeColor: "#FF0000",
            strokeOpacity: 0.5,
            strokeWeight: 3,
            clickable: false,
            geodesic: false,
            map: map
        });
    }
}

function CreateGridLine(iGrid, isstart, isfreepos) {
    if (!ConnectTest()) {
        host().JS2C_OnInvalidPos(false);
        return;
    }
    lastJpgNum = -1;
    gridpoints = [];
    gridJpgNumList = [];
    readTriples(toFloats(host().JS2C_GetGridData(String(iGrid))), gridpoints, gridJpgNumList);
    CreateMaker(isfreepos);
}

// The track indices [from, to] cut into sections at the over-speed points (ascending frames);
// neighbouring sections share a point.
function splitSections(from, to, speedPoints) {
    var sections = [];
    var start = from;
    for (var s = 0; s < speedPoints.length && start < to; s++) {
        var k = start;
        while (k <= to && gridJpgNumList[k] < speedPoints[s].ipos)
            k++;
        if (k > to)
            break;
        var end = Math.min(k + speedPoints[s].span, to);
        sections.push([start, k]);
        sections.push([k, end]);
        start = end;
    }
    sections.push([start, to]);
    return sections;
}

function drawPart(lines, from, to, colour, speedPoints) {
    for (var k = 0; k < lines.length; k++)
        lines[k].setMap(null);
    lines.length = 0;
    if (from < 0 || to < from)
        return;
    var sections = splitSections(from, to, speedPoints);
    for (var s = 0; s < sections.length; s++) {
        lines.push(new google.maps.Polyline({
            path: gridpoints.slice(sections[s][0], sections[s][1] + 1),
            strokeColor: colour,
            strokeOpacity: 1.0,
            strokeWeight: 3,
            clickable: false,
            geodesic: false,
            map: map
        }));
    }
}

function CreateMaker(isfreepos) {
    var speedPoints = [];
    for (var k = MarkerList.length - 1; k >= 0; k--) {
        if (MarkerList[k].color === VECT_SO)
            speedPoints.push(MarkerList[k]);
    }
    var position = null;
    if (numberField("flag_draw") === 1) {
        host().JS2C_GetrecMidindx();
        var jpgnum = parseInt(host().JS2C_GetRelJpgNum(), 10);
        // The same position again needs no drawing, unless it is to be centred now and the
        // poll drew it in place before.
        if (jpgnum !== -1 && jpgnum === lastJpgNum && (isfreepos || lastCentred))
            return;
        lastJpgNum = jpgnum;
        var i = gridJpgNumList.length - 1;
        for (var j = 0; j < gridJpgNumList.length; j++) {
            if (jpgnum <= gridJpgNumList[j]) {
                i = j;
                break;
            }
        }
        drawPart(p1, 0, i, "#0000FF", speedPoints);
        drawPart(gp, i, gridpoints.length - 1, "#FF0000", speedPoints);
        // The host passes samples with a fix only: any point is a position, also in the south
        // and west.
        position = i >= 0 ? gridpoints[i] : null;
        if (!position) {
            host().JS2C_OnInvalidPos(false);
            return;
        }
    }
    host().JS2C_OnInvalidPos(host().JS2C_IsShow());
    if (position) {
        if (!isfreepos)
            map.panTo(position);
        lastCentred = !isfreepos;
        if (m)
            m.setMap(null);
        m = new google.maps.Marker({ position: position, map: map });
    }
}

function fixed(value, digits) {
    return Number(value).toFixed(digits);
}

function AddCrashPos(icolor, levelx, levely, levelz, ifile, igrid, ipos, lat, lng, valid,
                     speed, direction, span) {
    var title = host().JS2C_GetMarkName(icolor) + "(" + fixed(levelx, 3) + "," + fixed(levely, 3) +
                "," + fixed(levelz, 3) + ")G\n" + host().JS2C_GetRcString(253) + " (" +
                fixed(lat, 5) + "," + fixed(lng, 5) + ")";
    var marker = new google.maps.Marker({
        position: new google.maps.LatLng(lat, lng),
        map: map,
        icon: new google.maps.MarkerImage(iconurl[icolor], new google.maps.Size(32, 32),
                                          new google.maps.Point(0, 0), new google.maps.Point(16, 32)),
        shadow: new google.maps.MarkerImage(g_shadow, new google.maps.Size(49, 32),
                                            new google.maps.Point(0, 0), new google.maps.Point(16, 32)),
        title: title
    });
    var point = new CrashPoint(icolor, marker, lat, lng, valid, speed, direction, span,
                               levelx, levely, levelz, ifile, igrid, ipos);
    google.maps.event.addListener(marker, "click", function () {
        SetCrashPos(point, ipos, null);
    });
    MarkerList.push(point);
}

function ClearCrashPos() {
    for (var k = 0; k < MarkerList.length; k++)
        MarkerList[k].marker.setMap(null);
    MarkerList = [];
}

function SetCrashPos(point, ipos, test) {
    if (test && test(point, ipos))
        return true;
    host().JS2C_OnClickCrashPoint(point.ifile, point.igrid, point.ipos, point.valid,
                                  point.lat, point.lng, point.speed, point.direction);
    // A point without a fix has nothing to show; any point with one is drawn, whatever its
    // hemisphere.
    if (Number(point.valid) !== 0 && ConnectTest())
        CreateMaker(false);
    return false;
}

function InitFncArr() {
    fncarr[0] = function (visit) {
        for (var k = MarkerList.length - 1; k >= 0; k--) {
            if (visit(MarkerList[k]))
                return true;
        }
        return false;
    };
    fncarr[1] = function (visit) {
        for (var k = 0; k < MarkerList.length; k++) {
            if (visit(MarkerList[k]))
                return true;
        }
        return false;
    };
    isfncarr[0] = function (point, ipos) { return point.ipos <= ipos; };
    isfncarr[1] = function (point, ipos) { return point.ipos >= ipos; };
}

function GetCrashPos(ipos, direction) {
    var scan = direction === 0 ? 0 : 1;
    var found = fncarr[scan](function (point) {
        return !SetCrashPos(point, ipos, isfncarr[scan]);
    });
    if (found || MarkerList.length === 0)
        return;
    SetCrashPos(scan === 0 ? MarkerList[MarkerList.length - 1] : MarkerList[0], ipos, null);
}
