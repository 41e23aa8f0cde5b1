// The save record round trip through Mono's BinaryFormatter: the reference the game's own save
// codec is measured against. Built by the bench's CMake file when Mono is installed; prints
// the mean microseconds of one encode + decode in memory, and writes the stream it made.
//   mono Velmaro.exe ROUND_TRIPS STREAM_FILE
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public class Data_Utility
{
    [Serializable]
    public class playerData
    {
        public int[] _p;
        public int[] lev;
        public int[] PD;
        public int PD1, PD2, PD3, PD4, PD5, PD6, PD7, PD8, PD9, PD10, PD11, PD12, PD13, PD14,
            PD15, PD16, PD17, PD18;
        public int C_P, PCD, t_C, sou, mus, q, c_l;
    }

    // A first start: six cars, ten levels, the first of each open.
    static playerData FirstStart()
    {
        var data = new playerData();
        data._p = new int[6];
        data._p[0] = 1;
        data.lev = new int[10];
        data.lev[0] = 1;
        data.PD = new int[19];
        data.PD[0] = 1;
        data.sou = 1;
        data.mus = 1;
        data.q = 1;
        return data;
    }

    static int RoundTrip(BinaryFormatter formatter, playerData data)
    {
        using (var stream = new MemoryStream())
        {
            formatter.Serialize(stream, data);
            stream.Position = 0;
            var back = (playerData)formatter.Deserialize(stream);
            return back._p.Length;
        }
    }

    public static void Main(string[] args)
    {
        int roundTrips = int.Parse(args[0]);
        var formatter = new BinaryFormatter();
        var data = FirstStart();
        int sink = 0;
        // The first round trips compile the serializer; they are not what a save costs later.
        for (int i = 0; i < roundTrips / 10 + 1; ++i)
        {
            sink += RoundTrip(formatter, data);
        }
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < roundTrips; ++i)
        {
            sink += RoundTrip(formatter, data);
        }
        clock.Stop();
        using (var file = File.Create(args[1]))
        {
            formatter.Serialize(file, data);
        }
        Console.WriteLine((clock.Elapsed.TotalMilliseconds * 1000.0 / roundTrips).ToString(
            System.Globalization.CultureInfo.InvariantCulture));
        if (sink == 0)
        {
            Console.Error.WriteLine("no round trip ran");
        }
    }
}
